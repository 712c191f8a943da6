#pragma once

#include "Transcription/SpeechEngine.h"

#include <memory>
#include <mutex>

struct whisper_context;

// The on-device recogniser on whisper.cpp, over one model file in its ggml format. Audio is decoded to
// 16 kHz mono and decoded in pieces of half an hour (the decoder's context carries over), each run with a
// state of its own; segments are reported as whisper.cpp finds them, and how far decoding has come as a
// window without text.
class WhisperEngine final : public SpeechEngine
{
public:
    // Loads the model at once, so a broken model fails here rather than in the first run. The file must
    // have passed WhisperModelFile's check: whisper.cpp trusts what a model file says of itself.
    static std::shared_ptr<WhisperEngine> create(const QString &modelFile, QString *error);
    ~WhisperEngine() override;

    void setSegmentCallback(SegmentCallback callback) override;
    void setStateCallback(StateCallback callback) override;
    std::optional<QList<EngineResult>> transcribe(const QString &audioPath, const DecodingOptions &options,
        const CancelToken &cancel, EngineFailure *failure) override;

    // Seconds of audio handed to the decoder at once.
    static constexpr int kPieceSeconds = 30 * 60;

private:
    explicit WhisperEngine(whisper_context *context);

    whisper_context *m_context;
    std::mutex m_lock; // guards the callbacks
    SegmentCallback m_onSegment;
    StateCallback m_onState;
};
