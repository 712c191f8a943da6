#pragma once

#include "Transcription/FileTransfer.h"

#include <QString>
#include <QUrl>
#include <functional>

class Clock;

// Downloads of episode audio into "Tuvo/Audio" under the application-data folder.
namespace AudioDownloader {

using Completion = std::function<void(const QString &filePath, const std::optional<AudioJobError> &error)>;

// One download of `url` into a new file named by a UUID and the address's extension. `progress` and `done`
// run on the main thread; `done` exactly once. Cancel through the returned transfer.
FileTransfer *download(const QUrl &url, FileTransfer::Progress progress, Completion done,
    FileTransfer::Limits limits = {}, Clock *clock = nullptr);

QString audioFolder();

// The extension of the address's last path segment when it is 1 to 8 letters or digits, else "mp3": the
// address comes from a feed, so nothing else of it may reach the file name.
QString extensionFor(const QUrl &url);

} // namespace AudioDownloader
