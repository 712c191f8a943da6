#include "Transcription/AudioDownloader.h"

#include "Platform/Network.h"

#include <QDir>
#include <QStandardPaths>
#include <QUuid>

QString AudioDownloader::audioFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Tuvo/Audio"));
}

QString AudioDownloader::extensionFor(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral("mp3");
    const QString ext = segment.mid(dot + 1);
    const bool plain = !ext.isEmpty() && ext.size() <= 8
        && std::all_of(ext.begin(), ext.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
    return plain ? ext : QStringLiteral("mp3");
}

FileTransfer *AudioDownloader::download(
    const QUrl &url, FileTransfer::Progress progress, Completion done, FileTransfer::Limits limits, Clock *clock)
{
    // The extension follows the address as requested, not wherever a redirect leads.
    const QString destination = QDir(audioFolder())
                                    .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                        + QLatin1Char('.') + extensionFor(url));
    return FileTransfer::start(
        Network::shared(), url, destination, std::move(progress),
        [destination, done = std::move(done)](
            const std::optional<AudioJobError> &error) { done(error ? QString() : destination, error); },
        limits, clock);
}
