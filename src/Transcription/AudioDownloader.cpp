#include "Transcription/AudioDownloader.h"

#include "Platform/Network.h"

#include <QCoreApplication>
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

QString AudioDownloader::humanize(const AudioJobError &error)
{
    if (error.kind == AudioJobError::BadStatus)
        return QCoreApplication::translate("AudioDownloader", "The server returned a bad response.");
    if (error.kind != AudioJobError::Network)
        return error.description();
    switch (error.network) {
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QCoreApplication::translate("AudioDownloader", "Downloads are blocked on this network.");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return QCoreApplication::translate("AudioDownloader", "The server returned a bad response.");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QCoreApplication::translate("AudioDownloader", "No internet connection.");
    case QNetworkReply::RemoteHostClosedError:
        return QCoreApplication::translate("AudioDownloader", "Connection lost mid-download. Click Retry.");
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
        return QCoreApplication::translate("AudioDownloader", "Couldn't reach the host. The feed may be down.");
    case QNetworkReply::TimeoutError:
        return QCoreApplication::translate("AudioDownloader", "Network timed out. Try again.");
    default:
        return error.description();
    }
}
