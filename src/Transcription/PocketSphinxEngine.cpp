/*
 * Turns a recording into English text with pocketsphinx. A transcribe call decodes the file to
 * samples, cuts them into chunks by loudness, and lets several workers claim chunks from a shared
 * counter. Each worker borrows a decoder from the engine's idle pool, or loads one when the pool
 * is empty, and returns it afterwards, so later runs skip the loading. Segments go to the callback
 * as they are found and are joined in audio order at the end. One mutex covers the pool and the
 * callbacks, and is never held while decoding or loading.
 */
#include "Transcription/PocketSphinxEngine.h"

#include "Models/LocalWhisperModel.h"
#include "Transcription/AudioDecoder.h"

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <pocketsphinx.h>
#include <sphinxbase/err.h>
#include <thread>

namespace {

constexpr int kFrameSamples = 320; // 20 ms
constexpr int kFramesPerSecond = 50;
// The recogniser counts 10 ms frames, while the chunking above counts 20 ms ones, so the two frame
// numbers must not be mixed.
constexpr int kRecogniserFrameRate = 100;

bool languageIsEnglish(const QString &language)
{
    const QString code = language.toLower();
    return code == QLatin1String("en") || code.startsWith(QLatin1String("en-")) || code.startsWith(QLatin1String("en_"))
        || code == QLatin1String("english");
}

// A parenthesis at position 0 is left alone, so "read(2)" becomes "read" but an entry that starts
// with one is never emptied.
QString plainWord(const char *word)
{
    QString text = QString::fromUtf8(word);
    // Alternative pronunciations are written "word(2)".
    const qsizetype paren = text.indexOf(QLatin1Char('('));
    if (paren > 0 && text.endsWith(QLatin1Char(')')))
        text.truncate(paren);
    return text;
}

// Silence, sentence marks and noises come back as entries such as "<sil>", "</s>" or "[NOISE]";
// they are not text.
bool isFiller(const char *word)
{
    return word[0] == '<' || word[0] == '[' || word[0] == '+';
}

} // namespace

// Smaller beam values prune less, so accuracy and run time both grow from Fast to Highest. The
// values follow the field order of Search, and -1 lifts the limit on words per frame. Highest
// shares the final return with any value the switch does not name.
PocketSphinxEngine::Search PocketSphinxEngine::searchFor(const QString &modelId)
{
    switch (LocalWhisperModels::running(modelId)) {
    case LocalWhisperModel::Fast:
        return { "1e-40", "1e-30", "1e-40", 3000, 5, false, false, 2 };
    case LocalWhisperModel::Balanced:
        return { "1e-48", "7e-29", "1e-48", 10000, 10, false, true, 4 };
    case LocalWhisperModel::Highest:
        break;
    }
    return { "1e-60", "1e-40", "1e-60", 30000, -1, true, true, 4 };
}

PocketSphinxEngine::PocketSphinxEngine(Files files, Search search)
    : m_files(std::move(files)), m_search(std::move(search))
{
}

std::shared_ptr<PocketSphinxEngine> PocketSphinxEngine::create(const Files &files, const Search &search, QString *error)
{
    // The recogniser logs every step to stderr unless told not to; its logger is process-wide.
    err_set_logfp(nullptr);
    std::shared_ptr<PocketSphinxEngine> engine(new PocketSphinxEngine(files, search));
    ps_decoder_t *decoder = engine->takeDecoder(error);
    if (!decoder)
        return nullptr;
    // The decoder loaded as a test goes into the pool, so the first worker to ask gets it without
    // loading again.
    engine->giveBack(decoder);
    return engine;
}

// Only idle decoders are freed here, so none may still be lent out; transcribe joins its workers
// before it returns.
PocketSphinxEngine::~PocketSphinxEngine()
{
    for (ps_decoder_t *decoder : m_idle)
        ps_free(decoder);
}

// A run copies both callbacks when it starts, so a change made meanwhile applies from the next
// run.
void PocketSphinxEngine::setSegmentCallback(SegmentCallback callback)
{
    std::lock_guard lock(m_lock);
    m_onSegment = std::move(callback);
}

void PocketSphinxEngine::setStateCallback(StateCallback callback)
{
    std::lock_guard lock(m_lock);
    m_onState = std::move(callback);
}

// Returns an idle decoder or loads a new one; null means the load failed. The lock is dropped
// before loading, as a load under it would hold up every other worker.
ps_decoder_t *PocketSphinxEngine::takeDecoder(QString *error)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_idle.empty()) {
            ps_decoder_t *decoder = m_idle.back();
            m_idle.pop_back();
            return decoder;
        }
    }
    // Workers load their decoders side by side; each reads the model files into its own memory.
    const QByteArray hmm = m_files.acousticModel.toUtf8(), lm = m_files.languageModel.toUtf8(),
                     dict = m_files.dictionary.toUtf8(), feat = m_files.featureParams.toUtf8(),
                     maxhmm = QByteArray::number(m_search.maxHmmsPerFrame),
                     maxwpf = QByteArray::number(m_search.maxWordsPerFrame),
                     topn = QByteArray::number(m_search.topGaussians);
    // These are bare pointers into the byte arrays above and into m_search, which must therefore
    // outlive the parsing.
    const char *argv[] = { "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict", dict.constData(), "-featparams",
        feat.constData(), "-beam", m_search.beam.constData(), "-wbeam", m_search.wordBeam.constData(), "-pbeam",
        m_search.phoneBeam.constData(), "-maxhmmpf", maxhmm.constData(), "-maxwpf", maxwpf.constData(), "-fwdflat",
        m_search.flatLexiconPass ? "yes" : "no", "-bestpath", m_search.bestPath ? "yes" : "no", "-topn",
        topn.constData() };
    cmd_ln_t *config = cmd_ln_parse_r(nullptr, ps_args(), int(std::size(argv)), const_cast<char **>(argv), FALSE);
    ps_decoder_t *decoder = config ? ps_init(config) : nullptr;
    // ps_init keeps its own reference to the configuration, so this one is released whether or not
    // the decoder was made.
    if (config)
        cmd_ln_free_r(config);
    if (!decoder && error)
        *error = QCoreApplication::translate("PocketSphinxEngine", "The speech model in %1 could not be loaded.")
                     .arg(m_files.acousticModel);
    return decoder;
}

void PocketSphinxEngine::giveBack(ps_decoder_t *decoder)
{
    std::lock_guard lock(m_lock);
    m_idle.push_back(decoder);
}

// Measures loudness in 20 ms frames, joins loud frames into runs, then pads and splits the runs
// into sample ranges. The ranges are in order and do not overlap. Samples after the last full
// frame are ignored.
std::vector<PocketSphinxEngine::Chunk> PocketSphinxEngine::speechChunks(const std::vector<int16_t> &pcm)
{
    const size_t frames = pcm.size() / kFrameSamples;
    std::vector<float> energy(frames);
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int i = 0; i < kFrameSamples; ++i) {
            const double s = pcm[f * kFrameSamples + i];
            sum += s * s;
        }
        // Adding 1 keeps the logarithm finite: a frame of zeros gives 0 dB.
        energy[f] = float(10.0 * std::log10(sum / kFrameSamples + 1.0));
    }
    if (frames == 0)
        return {};
    // nth_element reorders its input, and energy must stay in time order, hence the copy. With a
    // quiet level of 10 dB the threshold is 30; with 35 dB it is 47.
    std::vector<float> sorted = energy;
    std::nth_element(sorted.begin(), sorted.begin() + frames / 10, sorted.end());
    // Speech stands well above the quietest tenth of the recording, and above near-digital silence.
    const float threshold = std::max(sorted[frames / 10] + 12.0f, 30.0f);

    constexpr size_t kMergeGap = kFramesPerSecond * 3 / 10; // pauses shorter than 0.3 s stay inside
    constexpr size_t kPad = kFramesPerSecond / 10; // 0.1 s of context on both sides
    constexpr size_t kMinSpeech = kFramesPerSecond / 10;
    constexpr size_t kMaxFrames = kFramesPerSecond * 20;
    constexpr size_t kMinSplit = kFramesPerSecond * 10;

    std::vector<std::pair<size_t, size_t>> runs; // frame ranges [begin, end)
    for (size_t f = 0; f < frames; ++f) {
        if (energy[f] < threshold)
            continue;
        // The stored end is exclusive, so the difference is the number of quiet frames between: 15
        // still join, 16 start a new run.
        if (!runs.empty() && f - runs.back().second <= kMergeGap)
            runs.back().second = f + 1;
        else
            runs.push_back({ f, f + 1 });
    }
    std::vector<Chunk> chunks;
    for (auto [begin, end] : runs) {
        // Length is tested before padding, so a click under 5 frames is dropped rather than padded
        // into a chunk. Runs lie at least 16 frames apart, so 5 frames of padding on each side
        // cannot make neighbours overlap.
        if (end - begin < kMinSpeech)
            continue;
        begin = begin > kPad ? begin - kPad : 0;
        end = std::min(end + kPad, frames);
        while (end - begin > kMaxFrames) {
            // Cut long speech at its quietest moment between 10 and 20 s.
            auto from = energy.begin() + long(begin + kMinSplit), to = energy.begin() + long(begin + kMaxFrames);
            // The search covers frames begin + 500 up to, but not including, begin + 1000. As end
            // lies beyond that, the iterators stay in range and something is always left for the
            // next chunk.
            const size_t cut = size_t(std::min_element(from, to) - energy.begin());
            chunks.push_back({ begin * kFrameSamples, cut * kFrameSamples });
            begin = cut;
        }
        chunks.push_back({ begin * kFrameSamples, end * kFrameSamples });
    }
    return chunks;
}

// Decodes one chunk as a complete utterance. Gives nothing when the utterance cannot start or
// holds only fillers. Times count from the chunk's start and run from the first real word to the
// last, leaving out silence around them.
std::optional<EngineSegment> PocketSphinxEngine::decodeChunk(
    ps_decoder_t *decoder, const std::vector<int16_t> &pcm, const Chunk &chunk)
{
    if (ps_start_utt(decoder) < 0)
        return std::nullopt;
    ps_process_raw(decoder, pcm.data() + chunk.begin, chunk.end - chunk.begin, FALSE, TRUE);
    ps_end_utt(decoder);
    QStringList words;
    int first = -1, last = 0;
    // The iterator is freed by the ps_seg_next call that reaches the end, so leaving this loop
    // early would leak it.
    for (ps_seg_t *seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
        const char *word = ps_seg_word(seg);
        if (!word || isFiller(word))
            continue;
        int sf = 0, ef = 0;
        ps_seg_frames(seg, &sf, &ef);
        if (first < 0)
            first = sf;
        last = ef;
        words.append(plainWord(word));
    }
    if (words.isEmpty())
        return std::nullopt;
    EngineSegment segment;
    segment.seek = int(chunk.begin);
    segment.start = double(first) / kRecogniserFrameRate;
    segment.end = double(last) / kRecogniserFrameRate;
    segment.text = words.join(QLatin1Char(' '));
    return segment;
}

// On failure `failure` is filled in and nothing is returned, so it must not be null. An empty
// language is accepted as English.
std::optional<QList<EngineResult>> PocketSphinxEngine::transcribe(
    const QString &audioPath, const DecodingOptions &options, const CancelToken &cancel, EngineFailure *failure)
{
    auto fail = [failure](const QString &reason, bool cancelled = false) {
        failure->cancelled = cancelled;
        failure->description = reason;
        return std::nullopt;
    };
    if (!options.language.isEmpty() && !languageIsEnglish(options.language))
        return fail(QStringLiteral("The on-device model has no \"%1\" language; it transcribes English only.")
                        .arg(options.language.left(16)));
    SegmentCallback onSegment;
    StateCallback onState;
    {
        std::lock_guard lock(m_lock);
        onSegment = m_onSegment;
        onState = m_onState;
    }
    if (onState)
        onState(State::ConvertingAudio);
    QString error;
    const std::optional<std::vector<int16_t>> pcm = AudioDecoder::decodeSpeechPcm(audioPath, cancel, &error);
    // Tested before the samples, so that a cancelled decode is reported as a cancel and not as a
    // broken file.
    if (cancel.isCancelled())
        return fail(QStringLiteral("Cancelled"), true);
    if (!pcm)
        return fail(error);
    if (onState)
        onState(State::Transcribing);

    const std::vector<Chunk> chunks = speechChunks(*pcm);
    // One slot per chunk, sized up front: each worker writes only the slots it claimed, which
    // needs no lock and keeps audio order whoever finishes first.
    std::vector<std::optional<EngineSegment>> segments(chunks.size());
    std::atomic<size_t> next = 0;
    std::mutex errorLock;
    QString workerError;
    auto work = [&] {
        ps_decoder_t *decoder = nullptr;
        for (size_t i; (i = next++) < chunks.size() && !cancel.isCancelled();) {
            QString reason;
            // The decoder is fetched only once a chunk is claimed, so a worker that finds none
            // left loads nothing. If loading fails, the claimed chunk stays undecoded, which is
            // why the whole run then fails.
            if (!decoder && !(decoder = takeDecoder(&reason))) {
                std::lock_guard lock(errorLock);
                workerError = reason;
                return;
            }
            segments[i] = decodeChunk(decoder, *pcm, chunks[i]);
            // Runs on the worker's thread, possibly out of audio order, with times still relative
            // to the chunk.
            if (segments[i] && onSegment)
                onSegment({ *segments[i] });
        }
        if (decoder)
            giveBack(decoder);
    };
    // At least one worker and no more than there are chunks: 8 requested for 3 chunks gives 3, and
    // 0 requested gives 1.
    const size_t workers
        = std::clamp<size_t>(size_t(std::max(options.concurrentWorkerCount, 1)), 1, std::max<size_t>(chunks.size(), 1));
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread is a worker too.
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so all must end before the results are
    // read or the function returns.
    for (std::thread &thread : threads)
        thread.join();
    if (cancel.isCancelled())
        return fail(QStringLiteral("Cancelled"), true);
    if (!workerError.isNull())
        return fail(workerError);
    if (onState)
        onState(State::Finished);

    // A recording without speech still succeeds, with one result whose text is empty.
    EngineResult result;
    result.language = QStringLiteral("en");
    for (const std::optional<EngineSegment> &segment : segments) {
        if (!segment)
            continue;
        // Whole-file times, as the engine's final segments carry them.
        EngineSegment whole = *segment;
        // A chunk at sample 160000 with a word at 2.5 s gives 10 + 2.5 = 12.5 s. seek keeps its
        // value, so it must not be added again.
        whole.start = segment->seek / double(AudioDecoder::kSampleRate) + segment->start;
        whole.end = segment->seek / double(AudioDecoder::kSampleRate) + segment->end;
        result.text += (result.text.isEmpty() ? QString() : QStringLiteral(" ")) + whole.text;
        result.segments.append(whole);
    }
    return QList<EngineResult> { result };
}

// The library's one entry point, looked up by SpeechLibrary when the program first needs an engine.
extern "C" Q_DECL_EXPORT void tuvo_createSpeechEngine(const PocketSphinxEngine::Files &files, const QString &modelId,
    QString *error, std::shared_ptr<SpeechEngine> &engine)
{
    engine = PocketSphinxEngine::create(files, PocketSphinxEngine::searchFor(modelId), error);
}
