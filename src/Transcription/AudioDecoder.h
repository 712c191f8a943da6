#pragma once

#include "Platform/CancelToken.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Any audio file FFmpeg reads, as 16 kHz mono 16-bit samples for speech recognition.
namespace AudioDecoder {

constexpr int kSampleRate = 16000;
// The longest audio taken in: some 880 MiB of samples. What a file's header claims plays no part (it can
// claim thousands of hours), only what has been decoded.
constexpr qint64 kMaxSeconds = 8 * 3600;

// Null with the reason in `error` when the file cannot be decoded, is longer than `maxSeconds` or the
// work is cancelled.
std::optional<std::vector<int16_t>> decodeSpeechPcm(
    const QString &path, const CancelToken &cancel, QString *error, qint64 maxSeconds = kMaxSeconds);

} // namespace AudioDecoder
