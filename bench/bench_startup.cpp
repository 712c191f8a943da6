// Start-up and live lists on the large library. Run under a display (xvfb-run -a -s "-screen 0 1440x920x24").
//
// - ColdStart: a new process from its start to its first rendered frame, and its resident memory a second
//   later; for a minimal Qt Quick window, Tuvo with an empty library and Tuvo with the large library, run in
//   turn so the ratios compare like with like.
// - IdleFrames: frames the window draws in 10 s with nothing happening: after the first feed refresh pass
//   (5 s after start; the large library's feeds are unreachable, so each show toasts its failure) and its
//   toasts have gone.
// - PositionSave: one playback-position save while the sidebar's shows, one show's episodes and the queue
//   are alive as list models: main-thread time, and how many model resets it caused.
#include "BenchLibrary.h"
#include "ListModels/EpisodesModel.h"
#include "ListModels/QueueModel.h"
#include "ListModels/ShowsModel.h"
#include "Models/QueueItem.h"
#include "Stores/AppStore.h"
#include "app/TuvoApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kToastsGoneMs = 3500;
constexpr int kIdleWindowMs = 10000;

qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// --- the child process: one window, reporting on standard output ----------------------------------------

int runChild(int argc, char **argv, const QString &kind, bool countIdleFrames)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine minimal;
    TuvoApp tuvo;
    QQuickWindow *window = nullptr;
    if (kind == QLatin1String("minimal")) {
        minimal.loadData("import QtQuick\nWindow { visible: true; width: 1440; height: 920; color: \"#f6f3ee\"\n"
                         "Text { anchors.centerIn: parent; text: \"Listen Now\" } }");
        window = qobject_cast<QQuickWindow *>(minimal.rootObjects().value(0));
    } else if (tuvo.start()) {
        window = tuvo.window();
    }
    if (!window)
        return 1;
    int frames = 0;
    bool first = true;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        ++frames;
        if (!first)
            return;
        first = false;
        printf("frame %lld\n", monotonicNs());
        fflush(stdout);
        QTimer::singleShot(1000, &app, [&] {
            printf("rss %ld\n", BenchMemory::statusKiB("VmRSS:"));
            fflush(stdout);
            if (!countIdleFrames) {
                app.quit();
                return;
            }
            QObject::connect(AppStore::create(nullptr, nullptr), &AppStore::refreshPassFinished, &app, [&] {
                QTimer::singleShot(kToastsGoneMs, &app, [&] {
                    frames = 0;
                    QTimer::singleShot(kIdleWindowMs, &app, [&] {
                        printf("idle %d\n", frames);
                        fflush(stdout);
                        app.quit();
                    });
                });
            });
        });
    });
    return app.exec();
}

// --- the parent -----------------------------------------------------------------------------------------

struct ChildReport
{
    double startMs = 0;
    double rssMiB = 0;
    int idleFrames = -1;
};

// A fresh data folder per run; "library" links the large library in as the program's store.
ChildReport runOnce(const QString &kind, bool withLibrary, bool countIdleFrames)
{
    QTemporaryDir dirs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        const QString dir = dirs.filePath(QString::fromLatin1(name));
        QDir().mkpath(dir);
        env.insert(QString::fromLatin1(name), dir);
    }
    if (withLibrary) {
        const QString store = dirs.filePath(QStringLiteral("XDG_DATA_HOME/Tuvo/Tuvo.store"));
        QDir().mkpath(QFileInfo(store).path());
        QFile::link(BenchLibrary::path(), store);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args { QStringLiteral("--child"), kind };
    if (countIdleFrames)
        args.append(QStringLiteral("--idle"));
    const qint64 started = monotonicNs();
    child.start(QCoreApplication::applicationFilePath(), args);
    child.waitForFinished(120'000);
    ChildReport report;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.value(0) == "frame")
            report.startMs = double(parts.value(1).toLongLong() - started) / 1e6;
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
    double ratioSum = 0, rss = 0, minimalRss = 0;
    for (auto _ : state) {
        const ChildReport yardstick = runOnce(QStringLiteral("minimal"), false, false);
        const ChildReport measured = runOnce(kind, withLibrary, false);
        if (measured.startMs <= 0 || yardstick.startMs <= 0) {
            state.SkipWithError("a window did not draw");
            return;
        }
        state.SetIterationTime(measured.startMs / 1000);
        ratioSum += measured.startMs / yardstick.startMs;
        rss = measured.rssMiB;
        minimalRss = yardstick.rssMiB;
    }
    state.counters["vs_minimal"] = ratioSum / double(state.iterations());
    state.counters["rss_MiB"] = rss;
    state.counters["minimal_rss_MiB"] = minimalRss;
}

void BM_IdleFrames(benchmark::State &state, bool withLibrary)
{
    for (auto _ : state)
        state.counters["frames_in_10s"] = runOnce(QStringLiteral("tuvo"), withLibrary, true).idleFrames;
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
    if (queue.rowCount() == 0) {
        const QList<Episode *> queued = ctx->fetch<Episode>({ {}, {}, QStringLiteral("pk ASC"), 5 });
        for (int i = 0; i < queued.size(); ++i) {
            auto *item = new QueueItem(
                queued[i]->id(), (i + 1) * 1000, QStringLiteral("manual"), QDateTime::currentDateTimeUtc());
            item->setEpisode(queued[i]);
            ctx->insert(item);
        }
        ctx->save();
    }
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
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QString::fromLatin1(argv[2]), argc >= 4 && qstrcmp(argv[3], "--idle") == 0);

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
