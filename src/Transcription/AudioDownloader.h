#pragma once

#include "Platform/FileTransfer.h"
#include "Transcription/AudioJobError.h"

#include <QString>
#include <QUrl>
#include <functional>

class Clock;

// Downloads of episode audio into the audio folder (DataPaths::audioFolder).
namespace AudioDownloader {

using Completion = std::function<void(const QString &filePath, const std::optional<AudioJobError> &error)>;

// One download of `url` into a new file named by a UUID and the address's extension; a body whose first
// bytes are not audio is refused. `progress` and `done` run on the main thread; `done` exactly once.
// Cancel through the returned transfer. `clock` times the whole transfer's deadline.
FileTransfer *download(const QUrl &url, FileTransfer::Progress progress, Completion done, Clock *clock = nullptr);

// The extension of the address's last path segment when it is 1 to 8 letters or digits, else "mp3": the
// address comes from a feed, so nothing else of it may reach the file name.
QString extensionFor(const QUrl &url);

// Whether `start`, the first bytes of a body, begin an audio file of a kind players read (MPEG audio
// with or without an ID3 tag, AAC, MP4/M4A, Ogg, FLAC, WAV, AIFF, Matroska/WebM, AMR, CAF). An HTML page
// or an empty body does not.
bool looksLikeAudio(QByteArrayView start);

} // namespace AudioDownloader
