// The library page over the large library (200 shows, 40,000 episodes). Run under a display
// (xvfb-run -a -s "-screen 0 1440x920x24").
//
// - Open/tuvo: from the settings page to the library page's first frame (the Shows tab, 200 shows).
//   Open/tuvo_episodes: from the Shows tab to the first frame of the Episodes tab (all 40,000 episodes).
//   Open/minimal: a minimal Qt Quick window showing a plain list of 40,000 rows, from hidden to its first
//   frame. Target: the library page open under 150 ms.
// - Scroll/*: the Episodes tab scrolled from top to bottom, and the same for the minimal window's list:
//   "steady" moves 60 points a frame for 600 frames (a fast scroll, the first 36,000 points), "thumb"
//   crosses the whole list in 600 frames (the scroll thumb dragged to the end, every frame all new rows),
//   "still" draws the same picture again each frame (the window's own cost, nothing moving).
//   Counters, over the frames of all iterations: the longest frame and the 99th percentile in ms, the
//   render thread's time per frame from the start of its sync to the end of its swap (99th percentile:
//   what drawing a frame takes, which the interval between frames hides once a frame is drawn faster than
//   the platform's update timer, 5 ms under xcb, lets the next one start), the processor time per frame
//   (all threads), and the most rows alive at once (pooled ones included). Targets: no frame over 33 ms,
//   fewer than 100 rows alive.
#include "BenchWindow.h"
#include "FirstRefreshPass.h"
#include "Stores/AppStore.h"
#include "Stores/AppView.h"
#include "app/HeapSetup.h"
#include "app/TuvoApp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <mutex>

namespace {

constexpr int kFrames = 600;
// LibraryEpisodesModel.Episodes
constexpr int kEpisodesTab = 1;

using BenchWindow::findItem;
using BenchWindow::processCpuMs;
using BenchWindow::waitForFrame;

// The delegates under the list's content item: those with the property every row of that list has.
int rowsAlive(QQuickItem *list, const char *rowProperty)
{
    auto *content = list->property("contentItem").value<QQuickItem *>();
    int n = 0;
    for (QQuickItem *child : content->childItems())
        n += child->property(rowProperty).isValid() ? 1 : 0;
    return n;
}

// The frames of every scroll of a benchmark: its figures are of all of them, so that no iteration's worst
// frame goes unreported.
struct ScrollTimes
{
    QList<double> intervals;
    // The render thread's time per frame.
    QList<double> renders;
    // Processor time of all the program's threads (the software rasteriser's among them): the work the
    // frames cost, which a busy machine does not inflate the way it does the frame times.
    double cpuMs = 0;
    int frames = 0;
    int mostRows = 0;
};

enum class Pace { Steady, Thumb, Still };

// Scrolls `list` from its top, one step a frame, and adds the frames' times to `times`.
void scroll(QQuickWindow *window, QQuickItem *list, const char *rowProperty, Pace pace, ScrollTimes &times)
{
    const double top = -list->property("topMargin").toDouble();
    const double end
        = list->property("contentHeight").toDouble() + list->property("bottomMargin").toDouble() - list->height();
    const double step = pace == Pace::Thumb ? (end - top) / kFrames : pace == Pace::Steady ? 60 : 0;
    list->setProperty("contentY", top);
    waitForFrame(window);

    QList<double> intervals;
    int mostRows = 0;
    QElapsedTimer clock;
    const double cpuBefore = processCpuMs();
    int frame = 0;
    // Written by the render thread while it draws, read once the scroll is over.
    std::mutex renderLock;
    QList<double> renders;
    QElapsedTimer renderClock;
    const auto syncing = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window, [&] { renderClock.start(); }, Qt::DirectConnection);
    const auto swapped = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            const std::lock_guard lock(renderLock);
            if (renderClock.isValid())
                renders.append(double(renderClock.nsecsElapsed()) / 1e6);
        },
        Qt::DirectConnection);
    QEventLoop loop;
    // The window signals its frames from the render thread, so a frame can still be queued when the
    // scroll ends: bound to the loop, such a call goes with it instead of reaching this frame's locals.
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (frame > 0)
            intervals.append(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        mostRows = std::max(mostRows, rowsAlive(list, rowProperty));
        if (++frame > kFrames) {
            loop.quit();
            return;
        }
        list->setProperty("contentY", std::min(end, top + step * frame));
        // A step that moves nothing still makes a frame.
        window->update();
    });
    list->setProperty("contentY", top + step);
    window->update();
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    loop.exec();
    times.cpuMs += processCpuMs() - cpuBefore;
    times.frames += std::max(0, frame - 1);
    QObject::disconnect(syncing);
    QObject::disconnect(swapped);
    // The render thread may still be drawing the frame the last update asked for.
    waitForFrame(window);
    times.intervals += intervals;
    times.mostRows = std::max(times.mostRows, mostRows);
    const std::lock_guard lock(renderLock);
    times.renders += renders;
}

void report(benchmark::State &state, ScrollTimes &times)
{
    const auto p99 = [](QList<double> &values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0.0 : values[qsizetype(double(values.size() - 1) * 0.99)];
    };
    state.counters["p99_frame_ms"] = p99(times.intervals);
    state.counters["longest_frame_ms"] = times.intervals.isEmpty() ? 0.0 : times.intervals.last();
    state.counters["p99_render_ms"] = p99(times.renders);
    state.counters["cpu_per_frame_ms"] = times.cpuMs / std::max(1, times.frames);
    state.counters["rows_alive"] = times.mostRows;
}

// A window with one plain list of 40,000 rows as tall as the library's, shown on demand.
struct MinimalWindow
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    QQuickItem *list = nullptr;

    MinimalWindow()
    {
        engine.loadData("import QtQuick\nWindow { id: w; visible: true; width: 1440; height: 920; color: \"#f6f3ee\"\n"
                        "property bool shown: false\n"
                        "ListView { objectName: \"list\"; anchors.fill: parent; visible: w.shown;"
                        " model: w.shown ? 40000 : 0; reuseItems: true\n"
                        "delegate: Rectangle { required property int index; property int row: index;"
                        " width: 1000; height: 72; color: index % 2 ? \"#efe3ce\" : \"#f6f3ee\"\n"
                        "Text { x: 16; y: 12; text: \"Episode \" + parent.index } } } }");
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        list = window ? findItem(window->contentItem(), QStringLiteral("list")) : nullptr;
    }
};

void BM_OpenMinimal(benchmark::State &state)
{
    MinimalWindow minimal;
    if (!minimal.list) {
        state.SkipWithError("no window");
        return;
    }
    waitForFrame(minimal.window);
    for (auto _ : state) {
        state.PauseTiming();
        minimal.window->setProperty("shown", false);
        waitForFrame(minimal.window);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        minimal.window->setProperty("shown", true);
        waitForFrame(minimal.window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

QObject *currentPage(QQuickWindow *window)
{
    auto *content = window->property("content").value<QObject *>();
    return content ? content->property("page").value<QObject *>() : nullptr;
}

void openLibrary(QQuickWindow *window)
{
    AppStore::create(nullptr, nullptr)->goTo(AppView::library());
    waitForFrame(window);
    // Past the page stack's move.
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_OpenTuvo(benchmark::State &state, TuvoApp *tuvo)
{
    QQuickWindow *window = tuvo->window();
    AppStore *store = AppStore::create(nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        store->goTo(AppView::Settings);
        waitForFrame(window);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        store->goTo(AppView::library());
        waitForFrame(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_OpenTuvoEpisodes(benchmark::State &state, TuvoApp *tuvo)
{
    QQuickWindow *window = tuvo->window();
    openLibrary(window);
    QObject *page = currentPage(window);
    if (!page || !page->property("tab").isValid()) {
        state.SkipWithError("no library page");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        page->setProperty("tab", 0);
        waitForFrame(window);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        page->setProperty("tab", kEpisodesTab);
        waitForFrame(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

void BM_ScrollMinimal(benchmark::State &state, Pace pace)
{
    MinimalWindow minimal;
    if (!minimal.list) {
        state.SkipWithError("no window");
        return;
    }
    minimal.window->setProperty("shown", true);
    waitForFrame(minimal.window);
    ScrollTimes times;
    for (auto _ : state)
        scroll(minimal.window, minimal.list, "row", pace, times);
    report(state, times);
}

void BM_ScrollTuvo(benchmark::State &state, TuvoApp *tuvo, Pace pace)
{
    QQuickWindow *window = tuvo->window();
    openLibrary(window);
    QObject *page = currentPage(window);
    if (page)
        page->setProperty("tab", kEpisodesTab);
    waitForFrame(window);
    QQuickItem *list = findItem(window->contentItem(), QStringLiteral("episodeList"));
    if (!list || list->property("count").toInt() == 0) {
        state.SkipWithError("no episode list on the library page");
        return;
    }
    state.counters["rows"] = list->property("count").toInt();
    ScrollTimes times;
    for (auto _ : state)
        scroll(window, list, "episode", pace, times);
    report(state, times);
}

} // namespace

int main(int argc, char **argv)
{
    // As the program sets its heap up.
    setUpHeap();
    // The program opens its store in the data folder: the large library is linked in there.
    const BenchWindow::Folders folders;
    QGuiApplication app(argc, argv);
    folders.linkLargeLibrary();

    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    waitForFrame(tuvo.window());
    // Toasts would move in frames meant to be still and add their drawing to the scrolls.
    {
        QEventLoop settled;
        afterFirstRefreshPass(&settled, [&] { settled.quit(); });
        QTimer::singleShot(60'000, &settled, &QEventLoop::quit);
        settled.exec();
    }

    const auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Open/minimal", BM_OpenMinimal)->UseManualTime()->Iterations(10)->Unit(ms);
    benchmark::RegisterBenchmark("Open/tuvo", BM_OpenTuvo, &tuvo)->UseManualTime()->Iterations(10)->Unit(ms);
    benchmark::RegisterBenchmark("Open/tuvo_episodes", BM_OpenTuvoEpisodes, &tuvo)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(ms);
    for (const auto &[label, pace] : { std::pair { "steady", Pace::Steady }, std::pair { "thumb", Pace::Thumb },
             std::pair { "still", Pace::Still } }) {
        benchmark::RegisterBenchmark((std::string("Scroll/minimal_") + label).c_str(), BM_ScrollMinimal, pace)
            ->Iterations(2)
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark((std::string("Scroll/tuvo_") + label).c_str(), BM_ScrollTuvo, &tuvo, pace)
            ->Iterations(2)
            ->Unit(benchmark::kSecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
