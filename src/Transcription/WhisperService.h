#pragma once

#include "Platform/CancelToken.h"
#include "Transcription/WhisperError.h"
#include "Transcription/WhisperResult.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <functional>
#include <optional>

class QObject;

// The cloud engine: one multipart upload of the whole audio file to the transcription endpoint.
namespace WhisperService {

using Completion = std::function<void(const WhisperResult &result, const std::optional<WhisperError> &error)>;

// A reply larger than this is refused as unreadable: the lines of hours of audio take a few megabytes.
inline constexpr qint64 kMaxReplyBytes = 64LL * 1024 * 1024;

// `done` runs once on the thread of `context` (the main thread), unless `context` is gone.
void transcribe(const QString &audioFilePath, const QString &apiKey, const QString &model, const QString &language,
    const CancelTokenPtr &cancel, QObject *context, Completion done);

// Writes the request body into a new file readable by the user only, since it holds the user's audio.
// Returns its path, or a null string with `error` set (nothing is left behind then).
QString buildMultipartBodyFile(const QByteArray &boundary, const QString &model, const QString &language,
    const QString &audioFilePath, QString *error);

// The endpoint's verbose reply turned into lines.
std::optional<WhisperResult> resultFromReply(const QByteArray &reply, QString *error);

} // namespace WhisperService
