#pragma once

#include "Transcription/SpeechEngine.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct ps_decoder_s;

// The on-device recogniser on pocketsphinx. Audio is decoded to 16 kHz mono, cut into voice-activity
// chunks, and the chunks are decoded in parallel, each worker with a decoder of its own; each chunk
// becomes one segment as soon as it is done.
class PocketSphinxEngine final : public SpeechEngine
{
public:
    struct Files
    {
        QString acousticModel; // folder
        QString languageModel; // file
        QString dictionary; // file
        QString featureParams; // file
    };
    // Search effort: how many hypotheses survive each frame and which extra passes run.
    struct Search
    {
        QByteArray beam, wordBeam, phoneBeam;
        int maxHmmsPerFrame = 30000;
        int maxWordsPerFrame = -1;
        bool flatLexiconPass = true;
        bool bestPath = true;
        int topGaussians = 4;
    };
    struct Chunk
    {
        size_t begin = 0; // samples
        size_t end = 0;
    };

    static Search searchFor(const QString &modelId);
    // Loads one decoder at once, so a broken model fails here rather than in the first run.
    static std::shared_ptr<PocketSphinxEngine> create(const Files &files, const Search &search, QString *error);
    ~PocketSphinxEngine() override;

    void setSegmentCallback(SegmentCallback callback) override;
    void setStateCallback(StateCallback callback) override;
    std::optional<QList<EngineResult>> transcribe(const QString &audioPath, const DecodingOptions &options,
        const CancelToken &cancel, EngineFailure *failure) override;

    // Stretches of speech separated by pauses, none longer than 20 s.
    static std::vector<Chunk> speechChunks(const std::vector<int16_t> &pcm);

private:
    PocketSphinxEngine(Files files, Search search);
    ps_decoder_s *takeDecoder(QString *error);
    void giveBack(ps_decoder_s *decoder);
    std::optional<EngineSegment> decodeChunk(
        ps_decoder_s *decoder, const std::vector<int16_t> &pcm, const Chunk &chunk);

    Files m_files;
    Search m_search;
    std::mutex m_lock; // guards the idle decoders and the callbacks
    std::vector<ps_decoder_s *> m_idle;
    SegmentCallback m_onSegment;
    StateCallback m_onState;
};
