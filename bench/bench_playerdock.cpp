// One player tick with the dock on screen. Run under a display (xvfb-run -a -s "-screen 0 1440x920x24").
//
// The player holds a two-hour episode with 40 chapters in its notes, 30 highlights and a 3,000-line
// transcript, and plays; each iteration is one 0.5 s tick of the fake clock.
// - Tick/dock: main-thread time of the tick itself with the dock shown: the player's new time, the glue's
//   throttled position save (one tick in ten writes the store) and its report to the desktop, and every
//   dock binding that reads the time (both clocks, the seek bar, the line being spoken).
// - Tick/bare: the same tick with no view, the stores' share of it.
// - TickAndFrame/dock and TickAndFrame/minimal: the tick and the frame it causes, up to the frame's swap,
//   for the dock and for a minimal Qt Quick window that shows only the time; wall time on the main thread,
//   which waits for the render thread's sync and swap.
// - Playing/dock: 3 s of the dock while the episode plays and the clock stands still, so that only what
//   moves by itself (the playing badge on the cover) draws. Counters: frames a second, and processor time
//   of all threads per second (the window is drawn whole for each frame).
#include "BenchWindow.h"
#include "DockWindow.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Playback/AudioPlayerStore.h"
#include "QmlFixture.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "TempDataDirs.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

constexpr double kDuration = 7200;

// One for the whole run, emptied before each benchmark: its data folders stay in place while the
// graphics driver keeps its shader cache in them.
QmlFixture *g_fixture = nullptr;

// Loads the long episode into the fixture's player and lets it play from the start of its transcript.
void playLongEpisode(QmlFixture &fixture)
{
    ModelContext *ctx = fixture.modelContext();
    Show *show = fixture.addShow(QStringLiteral("show_bench"), QDateTime(), QStringLiteral("Bench Show"));
    Episode *episode = fixture.addEpisode(show, QStringLiteral("bench_ep"));
    QString notes = QStringLiteral("Notes of a long conversation.\n");
    for (int c = 0; c < 40; ++c)
        notes += QStringLiteral("%1:%2:00 Chapter number %3\n")
                     .arg(c * 3 / 60)
                     .arg(c * 3 % 60, 2, 10, QLatin1Char('0'))
                     .arg(c + 1);
    episode->setEpisodeDescription(notes);
    episode->setDuration(kDuration);
    for (int i = 0; i < 3000; ++i) {
        auto *line
            = new TranscriptLineModel(i * 2.4, QStringLiteral("A line of the transcript, number %1, as spoken.").arg(i),
                i % 2 ? QStringLiteral("Speaker 1") : QStringLiteral("Speaker 2"), i);
        line->setEpisode(episode);
        ctx->insert(line);
    }
    for (int h = 0; h < 30; ++h) {
        auto *highlight = new Highlight(QStringLiteral("hl_%1").arg(h), h * 240.0 + 7, QStringLiteral("A saved moment"),
            QString(), QDateTime::currentDateTimeUtc());
        highlight->setEpisode(episode);
        ctx->insert(highlight);
    }
    ctx->save();
    fixture.store()->startPlaying(episode);
    fixture.landPlayer(60, kDuration);
}

// One tick, `seconds` into the episode; returns its main-thread time in seconds.
double tick(QmlFixture &fixture, double seconds)
{
    fixture.playerBackend().setPosition(seconds);
    QElapsedTimer timer;
    timer.start();
    fixture.advance(AudioPlayerStore::tickIntervalMs);
    return double(timer.nsecsElapsed()) / 1e9;
}

void waitForSwap(QQuickWindow &window)
{
    QEventLoop loop;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_Tick(benchmark::State &state, bool withDock)
{
    QmlFixture &fixture = *g_fixture;
    fixture.reset();
    std::optional<DockWindow> view;
    if (withDock)
        view.emplace(fixture);
    playLongEpisode(fixture);
    if (view) {
        waitForSwap(view->window());
        if (!view->dock()->isVisible())
            state.SkipWithError("the dock is not shown");
    }
    double at = 60;
    for (auto _ : state) {
        at += 0.5;
        state.SetIterationTime(tick(fixture, at));
        // The frame each tick asks for, outside the measured part, as the event loop runs it between ticks.
        QCoreApplication::processEvents();
    }
}

void BM_TickAndFrame(benchmark::State &state, bool minimal)
{
    QmlFixture &fixture = *g_fixture;
    fixture.reset();
    std::optional<DockWindow> view;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> minimalWindow;
    if (minimal) {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 1100; height: 200; visible: true; property double time: 0;"
                          " Text { text: time.toFixed(1) } }",
            QUrl());
        minimalWindow.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!minimalWindow) {
            state.SkipWithError(qPrintable(component.errorString()));
            return;
        }
        QObject::connect(fixture.player(), &AudioPlayerStore::currentTimeChanged, minimalWindow.get(),
            [&] { minimalWindow->setProperty("time", fixture.player()->currentTime()); });
    } else {
        view.emplace(fixture);
    }
    QQuickWindow &window = minimal ? *minimalWindow : view->window();
    playLongEpisode(fixture);
    waitForSwap(window);
    double at = 60;
    for (auto _ : state) {
        at += 0.5;
        QElapsedTimer timer;
        timer.start();
        tick(fixture, at);
        waitForSwap(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_Playing(benchmark::State &state)
{
    QmlFixture &fixture = *g_fixture;
    fixture.reset();
    DockWindow view(fixture);
    playLongEpisode(fixture);
    waitForSwap(view.window());
    constexpr int kMs = 3000;
    int frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        frames = 0;
        const QMetaObject::Connection counting
            = QObject::connect(&view.window(), &QQuickWindow::frameSwapped, [&] { ++frames; });
        const double cpuBefore = BenchWindow::processCpuMs();
        QEventLoop loop;
        QTimer::singleShot(kMs, &loop, &QEventLoop::quit);
        loop.exec();
        cpu = BenchWindow::processCpuMs() - cpuBefore;
        QObject::disconnect(counting);
    }
    state.counters["frames_per_s"] = frames * 1000.0 / kMs;
    state.counters["cpu_ms_per_s"] = cpu * 1000.0 / kMs;
}

} // namespace

int main(int argc, char **argv)
{
    TempDataDirs dataDirs;
    QGuiApplication app(argc, argv);
    QmlFixture fixture;
    g_fixture = &fixture;
    benchmark::RegisterBenchmark("Tick/dock", BM_Tick, true)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Tick/bare", BM_Tick, false)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TickAndFrame/dock", BM_TickAndFrame, false)
        ->UseManualTime()
        ->Iterations(200)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TickAndFrame/minimal", BM_TickAndFrame, true)
        ->UseManualTime()
        ->Iterations(200)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Playing/dock", BM_Playing)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
