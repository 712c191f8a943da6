/*
 * Names a destination file for an episode's audio and hands the transfer to FileTransfer, with
 * looksLikeAudio as the test of the first bytes. The extension is the only part of the address
 * that reaches the file name. The outcome is passed on as either a path or an AudioJobError.
 */
#include "Transcription/AudioDownloader.h"

#include "Platform/DataPaths.h"

#include <QDir>
#include <QUuid>

QString AudioDownloader::extensionFor(const QUrl &url)
{
    // Decoded first, so an escaped slash ("%2F") also separates segments.
    const QString path = url.path(QUrl::FullyDecoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QStringLiteral("mp3");
    const QString ext = segment.mid(dot + 1);
    // The ASCII test is needed because isLetterOrNumber accepts letters of every script.
    // "/ep/12.m4a" gives "m4a", "/ep/12.m-a" gives "mp3".
    const bool plain = !ext.isEmpty() && ext.size() <= 8
        && std::all_of(ext.begin(), ext.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
    return plain ? ext : QStringLiteral("mp3");
}

bool AudioDownloader::looksLikeAudio(QByteArrayView start)
{
    // The offset is capped at the size because sliced must stay in range; a body too short simply
    // doesn't match.
    auto at = [start](qsizetype offset, QByteArrayView magic) {
        return start.sliced(std::min(offset, start.size())).startsWith(magic);
    };
    if (start.size() >= 2 && quint8(start[0]) == 0xFF && (quint8(start[1]) & 0xE0) == 0xE0)
        return true; // an MPEG audio frame, or AAC in ADTS
    // "ftyp" follows a four-byte box size. RIFF and FORM also hold things other than audio, so the
    // type at offset 8 has to match too.
    return at(0, "ID3") || at(4, "ftyp") || at(0, "OggS") || at(0, "fLaC") || (at(0, "RIFF") && at(8, "WAVE"))
        || (at(0, "FORM") && (at(8, "AIFF") || at(8, "AIFC"))) || at(0, "\x1A\x45\xDF\xA3") || at(0, "#!AMR")
        || at(0, "caff");
}

FileTransfer *AudioDownloader::download(const QUrl &url, FileTransfer::Progress progress, Completion done, Clock *clock)
{
    // The extension follows the address as requested, not wherever a redirect leads.
    const QString destination = QDir(DataPaths::audioFolder())
                                    .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                        + QLatin1Char('.') + extensionFor(url));
    FileTransfer::Options options;
    options.acceptsStart = &looksLikeAudio;
    return FileTransfer::start(
        WebRequest(url).setDeadline(FileTransfer::kDefaultDeadlineMs, clock), destination, std::move(progress),
        [destination, done = std::move(done)](const WebReply &reply) {
            // On failure the path is empty, on success the error is.
            if (reply.failure)
                done({}, AudioJobError::transfer(*reply.failure));
            else
                done(destination, std::nullopt);
        },
        options);
}
