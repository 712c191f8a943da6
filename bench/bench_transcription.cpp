// On-device transcription on models of Whisper's real dimensions (random weights: no real ones can be had
// here), in one run beside whisper.cpp's own command-line program built from the same source, on the same
// speech, model file and threads. For each model and weight type: the encoder's seconds per minute of
// audio; the decoder's per token, and per minute as random weights run it (to the token limit with every
// temperature fallback: an upper bound); the estimate for real speech; the program's whole run and the
// command-line program's, and the program's overhead over it.
//   bench_transcription [--minutes=2] [--models=small,medium,turbo] [--types=f16,q8_0,q5] [--threads=N] [flags]
#include "SpeechAudio.h"
#include "TempDataDirs.h"
#include "Transcription/AudioDecoder.h"
#include "Transcription/LocalWhisperService.h"
#include "Transcription/WhisperEngine.h"
#include "WhisperTestModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <ctime>
#include <thread>
#include <whisper.h>

namespace {

SpeechAudio g_audio;
QString g_folder;
int g_threads = 4;
// Tokens a 30 s window of real speech takes: some 150 spoken words a minute.
constexpr double kSpeechTokensPerWindow = 100;

struct Variant
{
    QString model;
    QString type;
    WhisperModelFile::Dimensions dimensions;
};

qint32 fileType(const QString &type)
{
    if (type == QLatin1String("q8_0"))
        return 2007;
    if (type == QLatin1String("q5"))
        return 2008; // q5_0, as whisper.cpp's turbo and medium come; its small is q5_1, a little larger
    return 1;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The processor time of every thread of this process so far: on a shared machine the figure that does not
// grow with the others' load.
double processorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void quiet(ggml_log_level, const char *, void *)
{
}

void run(benchmark::State &state, const Variant &variant)
{
    const QString model
        = QDir(g_folder).filePath(variant.model + QLatin1Char('-') + variant.type + QStringLiteral(".bin"));
    double encodePerMinute = 0, decodePerToken = 0, engineSeconds = 0, cliSeconds = 0, decodeAudio = 0;
    double encodeProcessorPerMinute = 0, decodeProcessorPerToken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!QFileInfo::exists(model) && !WhisperTestModel::write(model, variant.dimensions)) {
            state.SkipWithError("the model file could not be written");
            return;
        }
        // whisper.cpp's processor module is loaded by the program's engine, once, as a job's first run does.
        QString error;
        if (!WhisperEngine::create(model, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.ResumeTiming();

        // The encoder alone, on the first window; the decoder's time per token from a short decode.
        whisper_log_set(quiet, nullptr);
        whisper_context_params cparams = whisper_context_default_params();
        cparams.use_gpu = false;
        whisper_context *context = whisper_init_from_file_with_params(QFile::encodeName(model).constData(), cparams);
        if (!context) {
            state.SkipWithError("whisper.cpp could not load the model");
            return;
        }
        const auto pcm = AudioDecoder::decodeSpeechPcm(g_audio.path, CancelToken(), &error);
        std::vector<float> window(size_t(30 * AudioDecoder::kSampleRate));
        for (size_t i = 0; i < window.size() && i < pcm->size(); ++i)
            window[i] = float((*pcm)[i]) / 32768.0f;
        whisper_pcm_to_mel(context, window.data(), int(window.size()), g_threads);
        whisper_encode(context, 0, g_threads); // warm
        QElapsedTimer timer;
        timer.start();
        double processor = processorSeconds();
        constexpr int kEncodes = 3;
        for (int i = 0; i < kEncodes; ++i)
            whisper_encode(context, 0, g_threads);
        encodePerMinute = 2 * seconds(timer) / kEncodes;
        encodeProcessorPerMinute = 2 * (processorSeconds() - processor) / kEncodes;
        whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
        params.n_threads = g_threads;
        params.language = "en";
        params.temperature_inc = 0; // one pass of the first window
        params.print_progress = false;
        whisper_reset_timings(context);
        processor = processorSeconds();
        whisper_full(context, params, window.data(), int(window.size()));
        const double fullProcessor = processorSeconds() - processor;
        whisper_timings *timings = whisper_get_timings(context);
        decodePerToken = timings ? timings->decode_ms / 1000.0 : 0;
        // The window's run is its encoding and its tokens (the mel and the prompt are a small part).
        int tokens = 0;
        for (int i = 0; i < whisper_full_n_segments(context); ++i)
            tokens += whisper_full_n_tokens(context, i);
        decodeProcessorPerToken = tokens > 0 ? std::max(0.0, fullProcessor - encodeProcessorPerMinute / 2) / tokens : 0;
        delete timings;
        whisper_free(context);

        timer.restart();
        AudioDecoder::decodeSpeechPcm(g_audio.path, CancelToken(), &error);
        decodeAudio = seconds(timer);

        // The program's engine, as a transcription job runs it.
        timer.restart();
        std::shared_ptr<WhisperEngine> engine = WhisperEngine::create(model, &error);
        if (!engine) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        DecodingOptions options;
        options.language = QStringLiteral("en");
        options.concurrentWorkerCount = g_threads;
        EngineFailure failure;
        if (!engine->transcribe(g_audio.path, options, CancelToken(), &failure)) {
            state.SkipWithError(qPrintable(failure.description));
            return;
        }
        engineSeconds = seconds(timer);
        engine.reset();

        // whisper.cpp's own program, with the same decoding: greedy, the best of five on fallbacks.
        QProcess cli;
        cli.setWorkingDirectory(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"));
        timer.restart();
        cli.start(QCoreApplication::applicationDirPath() + QStringLiteral("/whisper-cli"),
            { QStringLiteral("-m"), model, QStringLiteral("-f"), g_audio.path, QStringLiteral("-t"),
                QString::number(g_threads), QStringLiteral("-l"), QStringLiteral("en"), QStringLiteral("-bs"),
                QStringLiteral("1"), QStringLiteral("-bo"), QStringLiteral("5"), QStringLiteral("-np") });
        if (!cli.waitForFinished(-1) || cli.exitCode() != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("whisper-cli failed: ")
                + QString::fromLocal8Bit(cli.readAllStandardError().right(300))));
            return;
        }
        cliSeconds = seconds(timer);
    }
    const double minutes = g_audio.duration / 60.0;
    state.SetLabel((variant.model + QLatin1Char(' ') + variant.type).toStdString());
    state.counters["encoder_s_per_min"] = encodePerMinute;
    state.counters["decoder_ms_per_token"] = decodePerToken * 1000;
    state.counters["decoder_s_per_min_random"] = (engineSeconds - decodeAudio) / minutes - encodePerMinute;
    state.counters["speech_min_per_h"] = 60 * (encodePerMinute + 2 * kSpeechTokensPerWindow * decodePerToken);
    // The processor's seconds per minute of real speech, over every thread: what the machine's load
    // leaves alone, and, divided by the threads, the minutes an hour takes on an idle machine.
    state.counters["speech_cpu_s_per_min"]
        = encodeProcessorPerMinute + 2 * kSpeechTokensPerWindow * decodeProcessorPerToken;
    state.counters["threads"] = g_threads;
    state.counters["engine_s_per_min"] = engineSeconds / minutes;
    state.counters["cli_s_per_min"] = cliSeconds / minutes;
    state.counters["overhead_pct"] = 100 * (engineSeconds / cliSeconds - 1);
}

} // namespace

int main(int argc, char **argv)
{
    double minutes = 2;
    QStringList models { QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("turbo") };
    QStringList types { QStringLiteral("f16"), QStringLiteral("q8_0"), QStringLiteral("q5") };
    g_threads = LocalWhisperService::workerCount(int(std::thread::hardware_concurrency()));
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--minutes="))
            minutes = arg.mid(10).toDouble();
        else if (arg.startsWith("--models="))
            models = QString::fromLatin1(arg.mid(9)).split(u',');
        else if (arg.startsWith("--types="))
            types = QString::fromLatin1(arg.mid(8)).split(u',');
        else if (arg.startsWith("--threads="))
            g_threads = arg.mid(10).toInt();
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    TempDataDirs dirs;
    QCoreApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());

    g_folder = dirs.root();
    g_audio = SpeechAudio::make(QDir(dirs.root()).filePath(QStringLiteral("speech.wav")),
        { QStringLiteral("Welcome back to the show, where we talk about the news of the week."),
            QStringLiteral("Our guest today has written three books about the history of radio."),
            QStringLiteral("Thank you very much for listening, and see you next time.") },
        0.8, minutes * 60);

    static std::vector<Variant> variants;
    for (const QString &model : models)
        for (const QString &type : types) {
            const qint32 file = fileType(type);
            variants.push_back({ model, type,
                model == QLatin1String("turbo")        ? WhisperTestModel::turbo(file)
                    : model == QLatin1String("medium") ? WhisperTestModel::medium(file)
                    : model == QLatin1String("small")  ? WhisperTestModel::small(file)
                                                       : WhisperTestModel::tiny(file) });
        }
    for (const Variant &variant : variants)
        benchmark::RegisterBenchmark("transcribe", [&variant](benchmark::State &state) { run(state, variant); })
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
