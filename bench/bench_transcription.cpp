// On-device transcription of generated speech: real-time factor and peak memory for each model choice
// and worker count, and the FFmpeg decode alone.
//   bench_transcription [--minutes=20] [benchmark flags]
#include "Models/LocalWhisperModel.h"
#include "SpeechAudio.h"
#include "TempDataDirs.h"
#include "Transcription/AudioDecoder.h"
#include "Transcription/PocketSphinxBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

SpeechAudio g_audio;
QString g_models;

// Resident memory in MiB, sampled while a run goes, since the process peak never comes down again.
class PeakMemory
{
public:
    PeakMemory()
        : m_thread([this] {
              while (!m_stop) {
                  m_peak = std::max(m_peak.load(), current());
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    double stop()
    {
        m_stop = true;
        m_thread.join();
        return m_peak / 1048576.0;
    }

private:
    static qint64 current()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        statm.open(QIODevice::ReadOnly);
        return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
    }
    std::atomic_bool m_stop = false;
    std::atomic<qint64> m_peak = 0;
    std::thread m_thread;
};

void transcribe(benchmark::State &state)
{
    const LocalWhisperModel model = LocalWhisperModels::all().at(state.range(0));
    const QString id = LocalWhisperModels::id(model);
    PocketSphinxBackend backend;
    DecodingOptions options;
    options.concurrentWorkerCount = int(state.range(1));
    double seconds = 0, peak = 0;
    qsizetype segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EngineConfig config;
        config.modelId = id;
        config.modelFolder = QDir(g_models).filePath(id);
        QString error;
        std::shared_ptr<SpeechEngine> engine = backend.createEngine(config, &error);
        if (!engine) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        state.ResumeTiming();
        PeakMemory memory;
        const auto start = std::chrono::steady_clock::now();
        EngineFailure failure;
        const auto results = engine->transcribe(g_audio.path, options, CancelToken(), &failure);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peak = memory.stop();
        if (!results) {
            state.SkipWithError(qPrintable(failure.description));
            return;
        }
        segments = results->first().segments.size();
    }
    state.SetLabel(id.toStdString());
    state.counters["RTF"] = seconds / g_audio.duration;
    state.counters["xRealTime"] = g_audio.duration / seconds;
    state.counters["peakMiB"] = peak;
    state.counters["segments"] = double(segments);
}

void decode(benchmark::State &state)
{
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QString error;
        benchmark::DoNotOptimize(AudioDecoder::decodeSpeechPcm(g_audio.path, CancelToken(), &error));
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["RTF"] = seconds / g_audio.duration;
}

} // namespace

int main(int argc, char **argv)
{
    double minutes = 20;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith("--minutes="))
            minutes = QByteArray(argv[i]).mid(10).toDouble();
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    TempDataDirs dirs;
    QCoreApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());

    g_audio = SpeechAudio::make(QDir(dirs.root()).filePath(QStringLiteral("speech.wav")),
        { QStringLiteral("Welcome back to the show, where we talk about the news of the week."),
            QStringLiteral("Our guest today has written three books about the history of radio."),
            QStringLiteral("Thank you very much for listening, and see you next time.") },
        0.8, minutes * 60);
    g_models = QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Orvane"));
    QDir().mkpath(g_models);
    for (LocalWhisperModel model : LocalWhisperModels::all()) {
        QString error;
        if (PocketSphinxBackend()
                .downloadModel(LocalWhisperModels::id(model), g_models, {}, CancelToken(), &error)
                .isNull())
            qFatal("model: %s", qPrintable(error));
    }

    benchmark::RegisterBenchmark("decode", decode)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
    for (int model = 0; model < 3; ++model)
        for (int workers : { 1, 2, 4 })
            benchmark::RegisterBenchmark("transcribe", transcribe)
                ->Args({ model, workers })
                ->ArgNames({ "model", "workers" })
                ->Unit(benchmark::kSecond)
                ->Iterations(1)
                ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
