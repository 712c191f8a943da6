#pragma once

#include "Transcription/SpeechEngine.h"

#include <memory>

// The on-device recogniser (whisper.cpp, and FFmpeg to decode the audio for it) is a library of its own,
// libtuvo_speech beside the core library, loaded when the first engine is made: FFmpeg, the engine and
// its models cost start-up time and memory that a session without on-device transcription never needs.
namespace SpeechLibrary {

// An engine over the model file, or null with the reason in `error` (also when the library is missing).
std::shared_ptr<SpeechEngine> createEngine(const QString &modelFile, QString *error);

} // namespace SpeechLibrary
