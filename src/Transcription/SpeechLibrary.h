#pragma once

#include "Transcription/PocketSphinxEngine.h"

#include <memory>

// The on-device recogniser (pocketsphinx, and FFmpeg to decode the audio for it) is a library of its own,
// libtuvo_speech beside the core library, loaded when the first engine is made: FFmpeg and its codecs
// cost start-up time and memory that a session without on-device transcription never needs.
namespace SpeechLibrary {

// An engine over the model files, or null with the reason in `error` (also when the library is missing).
std::shared_ptr<SpeechEngine> createEngine(
    const PocketSphinxEngine::Files &files, const QString &modelId, QString *error);

} // namespace SpeechLibrary
