#pragma once

#include "Platform/CancelToken.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Any audio file FFmpeg reads, as 16 kHz mono 16-bit samples for speech recognition.
namespace AudioDecoder {

constexpr int kSampleRate = 16000;

std::optional<std::vector<int16_t>> decodeSpeechPcm(const QString &path, const CancelToken &cancel, QString *error);

} // namespace AudioDecoder
