// The knowledge page's concept map. Run under a display (xvfb-run -a -s "-screen 0 1440x920x24").
//
// - Layout/N: one layout of N concepts over the five clusters, on the canvas the map gives N concepts in
//   a 1000-point-wide view (its spread grows with the library). Target: under 50 ms for 500.
// - Pan/tuvo: the real window on the knowledge page with a 200-concept map, its canvas scrolled by a
//   few points every frame for 240 frames; Pan/minimal: a minimal Qt Quick window scrolling a plain
//   canvas of the same size the same way; Pan/tuvo_still: the same page drawing the same picture again
//   every frame, the window's own cost without the map moving. Counters: the longest frame and the 99th
//   percentile, in ms.
//   Target: no frame of the map over 33 ms.
#include "BenchWindow.h"
#include "Models/Concept.h"
#include "Platform/DataPaths.h"
#include "Screens/Knowledge/Galaxy.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/AppView.h"
#include "TempDataDirs.h"
#include "app/HeapSetup.h"
#include "app/TuvoApp.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const QStringList kClusters { QStringLiteral("Editorial"), QStringLiteral("Mind"), QStringLiteral("Body"),
    QStringLiteral("Craft"), QStringLiteral("Other") };

QString conceptName(int i)
{
    static const QStringList words { QStringLiteral("attention"), QStringLiteral("sleep"), QStringLiteral("essays"),
        QStringLiteral("feedback"), QStringLiteral("mixing"), QStringLiteral("memory"), QStringLiteral("注意力"),
        QStringLiteral("habits") };
    return words[i % words.size()] + QStringLiteral(" ") + QString::number(i);
}

QList<GalaxyConcept> library(int n)
{
    QList<GalaxyConcept> concepts;
    for (int i = 0; i < n; ++i)
        concepts.append({ conceptName(i), kClusters[(i * 7) % kClusters.size()], 1 + (i * 13) % 9 });
    return concepts;
}

void BM_Layout(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QList<GalaxyConcept> concepts = library(n);
    const double spread = Galaxy::effectiveSpread(n, 1.0, 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Galaxy::computeLayout(concepts, 1000 * spread, 460 * spread));
}

struct FrameTimes
{
    double longestMs = 0;
    double p99Ms = 0;
};

// Scrolls `flickable` by a few points in each of `frames` frames of `window` and times the frames; with
// no flickable, it only asks for each frame, which draws the same picture again.
FrameTimes pan(QQuickWindow *window, QQuickItem *flickable, int frames)
{
    QList<double> intervals;
    QElapsedTimer clock;
    int step = 0;
    QEventLoop loop;
    const auto advance = [&] {
        if (!flickable) {
            window->update();
            return;
        }
        const double maxX = flickable->property("contentWidth").toDouble() - flickable->width();
        const double maxY = flickable->property("contentHeight").toDouble() - flickable->height();
        const double t = double(step) / frames;
        flickable->setProperty("contentX", std::max(0.0, maxX) * (0.5 - 0.5 * std::cos(2 * M_PI * t)));
        flickable->setProperty("contentY", std::max(0.0, maxY) * (0.5 - 0.5 * std::cos(4 * M_PI * t)));
    };
    const QMetaObject::Connection swapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (step > 0)
            intervals.append(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        if (++step > frames) {
            loop.quit();
            return;
        }
        advance();
    });
    advance();
    window->update();
    QTimer::singleShot(60'000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(swapped);
    std::sort(intervals.begin(), intervals.end());
    if (intervals.isEmpty())
        return {};
    return { intervals.last(), intervals[qsizetype(double(intervals.size() - 1) * 0.99)] };
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(benchmark::State &state, const FrameTimes &times)
{
    state.counters["longest_frame_ms"] = times.longestMs;
    state.counters["p99_frame_ms"] = times.p99Ms;
}

void BM_PanMinimal(benchmark::State &state)
{
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1440; height: 920; color: \"#f6f3ee\"\n"
                    "Flickable { objectName: \"galaxyCanvas\"; x: 280; y: 200; width: 1000; height: 460;"
                    " contentWidth: 2200; contentHeight: 1012; clip: true\n"
                    "Rectangle { width: 2200; height: 1012; color: \"#efe3ce\" } } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    QQuickItem *flickable
        = window ? BenchWindow::findItem(window->contentItem(), QStringLiteral("galaxyCanvas")) : nullptr;
    if (!flickable) {
        state.SkipWithError("no window");
        return;
    }
    waitMs(500);
    for (auto _ : state)
        report(state, pan(window, flickable, 240));
}

void BM_PanTuvo(benchmark::State &state, bool still)
{
    TempDataDirs dirs;
    {
        auto ctx = ModelContext::open(DataPaths::storeFile());
        for (const GalaxyConcept &idea : library(200))
            ctx->insert(new Concept(
                idea.name, idea.cluster, idea.count, { QStringLiteral("e") }, QDateTime::currentDateTimeUtc()));
        ctx->save();
    }
    TuvoApp tuvo;
    if (!tuvo.start()) {
        state.SkipWithError("the window did not start");
        return;
    }
    QQuickWindow *window = tuvo.window();
    AppStore::create(nullptr, nullptr)->goTo(AppView::Knowledge);
    waitMs(1500);
    QQuickItem *flickable = BenchWindow::findItem(window->contentItem(), QStringLiteral("galaxyCanvas"));
    if (!flickable) {
        state.SkipWithError("no concept map on the knowledge page");
        return;
    }
    for (auto _ : state)
        report(state, pan(window, still ? nullptr : flickable, 240));
}

} // namespace

int main(int argc, char **argv)
{
    // As the program sets its heap up.
    setUpHeap();
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("Layout", BM_Layout)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Pan/minimal", BM_PanMinimal)->Iterations(3)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("Pan/tuvo", BM_PanTuvo, false)->Iterations(3)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("Pan/tuvo_still", BM_PanTuvo, true)->Iterations(3)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
