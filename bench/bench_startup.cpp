// Start-up and live lists on the large library. Run under a display (xvfb-run -a -s "-screen 0 1440x920x24").
//
// - ColdStart: a new process from its start to its first rendered frame, the processor time of its
//   threads to then, and its resident memory a second later; for a minimal Qt Quick window, Tuvo with an
//   empty library and Tuvo with the large library (its queue of 5,000 entries on the first page), run in
//   turn so the ratios compare like with like. Each kind keeps its cache folder across runs (after one
//   run that is not counted), as a user's program does from its second start on.
// - IdleFrames: frames the window draws in 10 s with nothing happening: after the first feed refresh pass
//   (5 s after start; the large library's feeds are unreachable, so each show toasts its failure) and its
//   toasts have gone.
// - PositionSave: one playback-position save while the sidebar's shows, one show's episodes and the long
//   queue are alive as list models: main-thread time, and how many model resets it caused.
#include "BenchLibrary.h"
#include "ListModels/EpisodesModel.h"
#include "ListModels/QueueModel.h"
#include "ListModels/ShowsModel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// --- the parent -----------------------------------------------------------------------------------------

struct ChildReport
{
    double startMs = 0;
    // The processor time of all the child's threads up to its first frame: the work of starting, which a
    // busy machine does not stretch as it does the wall time.
    double cpuMs = 0;
    double rssMiB = 0;
    int idleFrames = -1;
};

// Fresh data and settings folders per run; "library" links the large library in as the program's store.
// The cache folder is the caller's, kept across runs as a user's is: it holds the compiled shaders, and a
// program started a second time finds them there.
ChildReport runOnce(const QString &kind, bool withLibrary, bool countIdleFrames, const QString &cacheHome)
{
    QTemporaryDir dirs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME" }) {
        const QString dir = dirs.filePath(QString::fromLatin1(name));
        QDir().mkpath(dir);
        env.insert(QString::fromLatin1(name), dir);
    }
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    if (withLibrary) {
        const QString store = dirs.filePath(QStringLiteral("XDG_DATA_HOME/Tuvo/Tuvo.store"));
        QDir().mkpath(QFileInfo(store).path());
        QFile::link(BenchLibrary::path(), store);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args;
    if (countIdleFrames)
        args.append(QStringLiteral("--idle"));
    const qint64 started = monotonicNs();
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/probe_") + kind, args);
    child.waitForFinished(120'000);
    ChildReport report;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.value(0) == "frame")
            report.startMs = double(parts.value(1).toLongLong() - started) / 1e6;
        else if (parts.value(0) == "cpu")
            report.cpuMs = double(parts.value(1).toLongLong()) / 1e6;
        else if (parts.value(0) == "rss")
            report.rssMiB = parts.value(1).toDouble() / 1024;
        else if (parts.value(0) == "idle")
            report.idleFrames = parts.value(1).toInt();
    }
    return report;
}

// Every iteration runs the minimal window and the measured window one after the other; the ratio is of
// the pair, so a machine that slows down meanwhile slows both.
void BM_ColdStart(benchmark::State &state, const QString &kind, bool withLibrary)
{
    double ratioSum = 0, cpuRatioSum = 0, cpu = 0, rss = 0, minimalRss = 0;
    QTemporaryDir minimalCache, measuredCache;
    runOnce(QStringLiteral("minimal"), false, false, minimalCache.path());
    runOnce(kind, withLibrary, false, measuredCache.path());
    for (auto _ : state) {
        const ChildReport yardstick = runOnce(QStringLiteral("minimal"), false, false, minimalCache.path());
        const ChildReport measured = runOnce(kind, withLibrary, false, measuredCache.path());
        if (measured.startMs <= 0 || yardstick.startMs <= 0) {
            state.SkipWithError("a window did not draw");
            return;
        }
        state.SetIterationTime(measured.startMs / 1000);
        ratioSum += measured.startMs / yardstick.startMs;
        cpuRatioSum += measured.cpuMs / yardstick.cpuMs;
        cpu += measured.cpuMs;
        rss = measured.rssMiB;
        minimalRss = yardstick.rssMiB;
    }
    state.counters["vs_minimal"] = ratioSum / double(state.iterations());
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    state.counters["cpu_vs_minimal"] = cpuRatioSum / double(state.iterations());
    state.counters["rss_MiB"] = rss;
    state.counters["minimal_rss_MiB"] = minimalRss;
}

void BM_IdleFrames(benchmark::State &state, bool withLibrary)
{
    QTemporaryDir cache;
    for (auto _ : state)
        state.counters["frames_in_10s"] = runOnce(QStringLiteral("tuvo"), withLibrary, true, cache.path()).idleFrames;
}

void BM_PositionSave(benchmark::State &state)
{
    auto ctx = ModelContext::open(BenchLibrary::path());
    ShowsModel shows;
    EpisodesModel episodes;
    QueueModel queue;
    int resets = 0;
    for (RecordListModel *model : std::initializer_list<RecordListModel *> { &shows, &episodes, &queue }) {
        QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
        model->setContext(ctx.get());
    }
    episodes.setParentId(QStringLiteral("show_117"));
    Episode *playing = static_cast<Episode *>(episodes.get(3));
    resets = 0;
    double position = 0;
    for (auto _ : state) {
        position += 5;
        playing->setPosition(position);
        playing->setPlayed(position / playing->duration());
        playing->setLastPlayedAt(QDateTime::currentDateTimeUtc());
        if (!ctx->save())
            state.SkipWithError("save failed");
    }
    state.counters["model_resets"] = resets;
    BenchMemory::report(state);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    BenchLibrary::path();
    benchmark::RegisterBenchmark("ColdStart/tuvo_empty", BM_ColdStart, QStringLiteral("tuvo"), false)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ColdStart/tuvo_library", BM_ColdStart, QStringLiteral("tuvo"), true)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IdleFrames/empty", BM_IdleFrames, false)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("IdleFrames/library", BM_IdleFrames, true)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("PositionSave", BM_PositionSave)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
