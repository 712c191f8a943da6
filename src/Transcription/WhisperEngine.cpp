/*
 * Turns a recording into timed text with whisper.cpp. An engine owns one loaded model context, and
 * create puts the processor module in place before it loads the model. Each transcribe call
 * decodes the audio to 16-bit samples, makes one decoder state and runs it over the pieces in
 * order, adding each piece's offset to its times. Failures from the library arrive as log lines or
 * exceptions, meet in one thread-local string and end up in the caller's message.
 */
#include "Transcription/WhisperEngine.h"

#include "Transcription/AudioDecoder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <dlfcn.h>
#include <ggml-backend.h>
#include <string>
#include <whisper.h>

namespace {

// whisper.cpp counts time in hundredths of a second, so at 16 kHz a time of 250 is 250 × 160 =
// 40000 samples.
constexpr int kSamplesPerCentisecond = AudioDecoder::kSampleRate / 100;

// whisper.cpp and ggml write every step to stderr unless told otherwise; their last error, on the thread
// that met it, goes into the message that the failure gives.
thread_local std::string t_lastError;

void keepErrors(ggml_log_level level, const char *text, void *)
{
    // Each error replaces the one before it, and all other levels are dropped.
    if (level == GGML_LOG_LEVEL_ERROR && text)
        t_lastError = text;
}

QString lastError()
{
    QString text = QString::fromUtf8(t_lastError).trimmed();
    // Cleared on reading, so that a later failure on this thread cannot repeat an old message.
    t_lastError.clear();
    return text;
}

// The folder this library was loaded from: whisper.cpp's CPU modules are installed beside it.
QString libraryFolder()
{
    // The address of a function compiled into this library leads dladdr to the library's own file
    // rather than to the program's.
    Dl_info info;
    if (dladdr(reinterpret_cast<const void *>(&keepErrors), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Loads the CPU module that fits this processor, once; a null string when one is in place.
QString loadProcessorModule()
{
    // A static's initialiser runs once, and threads that arrive meanwhile wait for it. A failure
    // is kept as well, so later calls return the same message without another try.
    static const QString error = [] {
        whisper_log_set(keepErrors, nullptr);
        const QString folder = libraryFolder();
        ggml_backend_load_all_from_path(QFile::encodeName(folder).constData());
        // The load call returns nothing, so success is judged by whether a CPU device is now
        // registered.
        if (ggml_backend_dev_by_type(GGML_BACKEND_DEVICE_TYPE_CPU))
            return QString();
        return QCoreApplication::translate(
            "WhisperEngine", "The on-device engine's processor module is missing from %1.")
            .arg(folder);
    }();
    return error;
}

// Frees the state on every way out of transcribe, early returns included.
struct StateCloser
{
    void operator()(whisper_state *state) const { whisper_free_state(state); }
};

// What whisper.cpp's callbacks of one piece need.
struct Piece
{
    // Both pointers lead to objects that live only as long as the transcribe call, so a Piece must
    // not outlast it.
    const SpeechEngine::SegmentCallback *onSegment = nullptr;
    const CancelToken *cancel = nullptr;
    qint64 start = 0; // samples
    qint64 length = 0;
};

// whisper.cpp's times count from the start of the piece. The segment gets its place in the whole
// file as a sample position in seek, while end holds only its duration. With pieceStart 28800000,
// t0 250 and t1 430, seek is 28840000 and end is 1.8. A segment whose end precedes its start gets
// length 0.
EngineSegment segmentOf(whisper_state *state, int i, qint64 pieceStart)
{
    const int64_t t0 = whisper_full_get_segment_t0_from_state(state, i);
    const int64_t t1 = whisper_full_get_segment_t1_from_state(state, i);
    EngineSegment segment;
    segment.seek = int(pieceStart + t0 * kSamplesPerCentisecond);
    segment.start = 0;
    segment.end = double(std::max<int64_t>(t1 - t0, 0)) / 100.0;
    segment.text = QString::fromUtf8(whisper_full_get_segment_text_from_state(state, i));
    return segment;
}

} // namespace

WhisperEngine::WhisperEngine(whisper_context *context) : m_context(context)
{
}

WhisperEngine::~WhisperEngine()
{
    whisper_free(m_context);
}

std::shared_ptr<WhisperEngine> WhisperEngine::create(const QString &modelFile, QString *error)
{
    // Returning nullptr lets each failure be one return statement; a caller that wants no reason
    // may pass a null error.
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return nullptr;
    };
    if (const QString missing = loadProcessorModule(); !missing.isNull())
        return fail(missing);
    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = false;
    whisper_context *context = nullptr;
    try {
        // The context is loaded without a decoder state because transcribe makes its own for each
        // run.
        context = whisper_init_from_file_with_params_no_state(QFile::encodeName(modelFile).constData(), params);
    } catch (const std::exception &e) {
        t_lastError = e.what();
    }
    if (!context)
        return fail(QCoreApplication::translate("WhisperEngine", "The model %1 could not be loaded: %2")
                        .arg(QFileInfo(modelFile).fileName(), lastError()));
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<WhisperEngine>(new WhisperEngine(context));
}

void WhisperEngine::setSegmentCallback(SegmentCallback callback)
{
    // A run copies the callbacks when it starts, so a change made during a run takes effect with
    // the next one.
    std::lock_guard lock(m_lock);
    m_onSegment = std::move(callback);
}

void WhisperEngine::setStateCallback(StateCallback callback)
{
    std::lock_guard lock(m_lock);
    m_onState = std::move(callback);
}

// Returns a single result for the whole file. The failure pointer is written without a test, so it
// must not be null.
std::optional<QList<EngineResult>> WhisperEngine::transcribe(
    const QString &audioPath, const DecodingOptions &options, const CancelToken &cancel, EngineFailure *failure)
{
    auto fail = [failure](const QString &reason, bool cancelled = false) {
        failure->cancelled = cancelled;
        failure->description = reason;
        return std::nullopt;
    };
    auto cancelled = [&] { return fail(QStringLiteral("Cancelled"), true); };
    SegmentCallback onSegment;
    StateCallback onState;
    {
        // The copies are called after the lock is released, so a callback may set callbacks itself
        // without a deadlock.
        std::lock_guard lock(m_lock);
        onSegment = m_onSegment;
        onState = m_onState;
    }
    QByteArray language = options.language.isEmpty() ? QByteArrayLiteral("auto") : options.language.toLatin1();
    // Checked before the audio is decoded, so an unknown language fails without that work.
    if (language != "auto" && whisper_lang_id(language.constData()) < 0)
        return fail(QCoreApplication::translate("WhisperEngine", "The on-device model has no \"%1\" language.")
                        .arg(options.language.left(16)));

    if (onState)
        onState(State::ConvertingAudio);
    QString error;
    const std::optional<std::vector<int16_t>> pcm = AudioDecoder::decodeSpeechPcm(audioPath, cancel, &error);
    // Tested before the samples, so that a decode cut short by a cancel is reported as cancelled
    // and not as an error.
    if (cancel.isCancelled())
        return cancelled();
    if (!pcm)
        return fail(error);
    if (onState)
        onState(State::Transcribing);

    std::unique_ptr<whisper_state, StateCloser> state;
    try {
        state.reset(whisper_init_state(m_context));
    } catch (const std::exception &e) {
        t_lastError = e.what();
    }
    if (!state)
        return fail(QCoreApplication::translate("WhisperEngine", "The decoder could not start: %1").arg(lastError()));

    Piece piece;
    piece.onSegment = &onSegment;
    piece.cancel = &cancel;
    whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    params.n_threads = std::max(options.concurrentWorkerCount, 1);
    params.translate = options.translate;
    params.no_timestamps = options.withoutTimestamps;
    params.token_timestamps = options.wordTimestamps;
    params.print_progress = false;
    params.print_realtime = false;
    params.print_timestamps = false;
    params.print_special = false;
    params.suppress_blank = options.suppressBlank;
    params.temperature = float(options.temperature);
    // With an increment of 0 whisper.cpp tries the starting temperature only. The fallback count
    // decides just whether there are retries, not how many.
    params.temperature_inc
        = options.temperatureFallbackCount > 0 ? float(options.temperatureIncrementOnFallback) : 0.0f;
    params.entropy_thold = float(options.compressionRatioThreshold);
    params.logprob_thold = float(options.logProbThreshold);
    params.no_speech_thold = float(options.noSpeechThreshold);
    params.greedy.best_of = std::max(options.topK, 1);
    // Only the pointer is stored, so the byte array must stay alive and unchanged while a piece is
    // decoded.
    params.language = language.constData();
    // Setting this would make whisper.cpp stop once it knows the language; "auto" alone detects it
    // and then goes on to transcribe.
    params.detect_language = false;
    if (onSegment) {
        // whisper.cpp takes plain function pointers, so the lambdas capture nothing and get the
        // Piece through the user data. The new segments are the last ones: with 7 in the state and
        // 2 added, indexes 5 and 6 are reported.
        params.new_segment_callback = [](whisper_context *, whisper_state *state, int added, void *data) {
            const auto *piece = static_cast<const Piece *>(data);
            const int count = whisper_full_n_segments_from_state(state);
            QList<EngineSegment> window;
            for (int i = std::max(count - added, 0); i < count; ++i)
                window.append(segmentOf(state, i, piece->start));
            if (!window.isEmpty())
                (*piece->onSegment)(window);
        };
        params.new_segment_callback_user_data = &piece;
        params.progress_callback = [](whisper_context *, whisper_state *, int percent, void *data) {
            const auto *piece = static_cast<const Piece *>(data);
            // Percent counts within the piece. Half of a 9600000-sample piece that starts at
            // 28800000 gives 33600000.
            const qint64 reached = piece->start + piece->length * std::clamp(percent, 0, 100) / 100;
            (*piece->onSegment)({ EngineSegment { int(reached), 0, 0, QString() } });
        };
        params.progress_callback_user_data = &piece;
    }
    // Polled during the computation, so a cancel need not wait for the end of a half-hour piece.
    params.abort_callback = [](void *data) { return static_cast<const Piece *>(data)->cancel->isCancelled(); };
    params.abort_callback_user_data = &piece;

    EngineResult result;
    const qint64 total = qint64(pcm->size());
    const qint64 pieceSamples = qint64(kPieceSeconds) * AudioDecoder::kSampleRate;
    std::vector<float> samples;
    // A 40-minute file is 38400000 samples and runs as pieces of 28800000 and 9600000. Audio
    // without samples skips the loop and gives an empty result, not a failure.
    for (qint64 at = 0; at < total; at += pieceSamples) {
        // The callbacks hold the address of this one Piece, so its values must be set before the
        // decoder runs.
        piece.start = at;
        piece.length = std::min(pieceSamples, total - at);
        samples.resize(size_t(piece.length));
        // Scales to the range from -1 up to just below 1: -32768 becomes -1.0 and 16384 becomes
        // 0.5.
        std::transform(pcm->begin() + at, pcm->begin() + at + piece.length, samples.begin(),
            [](int16_t s) { return float(s) / 32768.0f; });
        // Starts as a failure, so that an exception, which leaves it untouched, is reported as
        // one.
        int rc = -1;
        try {
            rc = whisper_full_with_state(m_context, state.get(), params, samples.data(), int(samples.size()));
        } catch (const std::exception &e) {
            t_lastError = e.what();
        }
        // An aborted run also returns an error code, so the cancel has to be tested first.
        if (cancel.isCancelled())
            return cancelled();
        if (rc != 0)
            return fail(QCoreApplication::translate("WhisperEngine", "Decoding failed: %1").arg(lastError()));
        // Each run clears the state's earlier segments, so this counts the current piece only.
        const int count = whisper_full_n_segments_from_state(state.get());
        for (int i = 0; i < count; ++i) {
            EngineSegment segment = segmentOf(state.get(), i, at);
            // Whole-file times, as the final segments carry them.
            segment.start = double(segment.seek) / AudioDecoder::kSampleRate;
            // Until here end is a duration: 1.8 with a start of 1802.5 becomes 1804.3.
            segment.end += segment.start;
            result.text += segment.text;
            result.segments.append(segment);
        }
        // Detected once, on the first piece; the later pieces keep to it.
        if (language == "auto") {
            if (const char *found = whisper_lang_str(whisper_full_lang_id_from_state(state.get()))) {
                language = found;
                // The assignment above replaced the array's buffer, so the old pointer must not be
                // used again.
                params.language = language.constData();
            }
        }
    }
    if (onState)
        onState(State::Finished);
    // Still "auto" when no piece ran or no language was found; the result then names none.
    result.language = language == "auto" ? QString() : QString::fromLatin1(language);
    return QList<EngineResult> { result };
}

// The library's one entry point, looked up by SpeechLibrary when the program first needs an engine.
extern "C" Q_DECL_EXPORT void tuvo_createSpeechEngine(
    const QString &modelFile, QString *error, std::shared_ptr<SpeechEngine> &engine)
{
    // C linkage keeps the symbol's name plain for the lookup. On failure engine becomes null and
    // the reason is in error.
    engine = WhisperEngine::create(modelFile, error);
}
