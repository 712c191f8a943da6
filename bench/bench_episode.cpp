// The episode page under a display (xvfb-run -a -s "-screen 0 1440x920x24"), in the real window on the
// real stores with the player on its fake backend:
// - OpenPage: from the navigation to the first frame that shows the page of an episode with 4,000
//   transcript lines, beside the same navigation to a page that shows only a title.
// - FollowTick: the main-thread cost of one player tick while the transcript list follows playback, the
//   line changing at every tick (the worst case), position saves included.
// - OpenLongText: from the choice to the first frame of text from outside that runs long without a break:
//   the Highlights tab of an episode whose one highlight quotes one word of 1 MB (with a note as long),
//   and the page of an episode whose description is one word of 300 KB.
// - OpenManyTakeaways: an episode analysed into 10,000 takeaways with times (as a provider could store
//   before their number was capped): from the navigation to the first frame of its page, and from the
//   choice of the Takeaways tab to the first frame of it.
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Playback/AudioPlayerStore.h"
#include "QmlFixture.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "TempDataDirs.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kLines = 4000;

struct Window
{
    QmlFixture fixture;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QString episodeId;

    Window()
    {
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        component.setData(
            "import QtQuick\nimport Tuvo\n"
            "Window { width: 1440; height: 920; visible: true; required property var fx\n"
            "ContentView { objectName: \"content\"; anchors.fill: parent; store: fx.store; updater: fx.updater;"
            " downloads: fx.downloads; transcribes: fx.transcribes; taskCenter: fx.taskCenter;"
            " modelContext: fx.modelContext } }",
            QUrl());
        if (!component.isReady())
            qFatal("episode bench: %s", qPrintable(component.errorString()));
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            { { QStringLiteral("fx"), QVariant::fromValue(static_cast<QObject *>(&fixture)) } })));
        if (!window)
            qFatal("episode bench: %s", qPrintable(component.errorString()));
        Show *show
            = fixture.addShow(QStringLiteral("show_bench"), QDateTime::currentDateTimeUtc(), QStringLiteral("Bench"));
        Episode *episode = fixture.addEpisode(show, QStringLiteral("show_bench_ep_1"));
        episode->setDuration(kLines * 5);
        QVariantList lines;
        for (int i = 0; i < kLines; ++i)
            lines.append(QVariantMap { { QStringLiteral("t"), i * 5.0 },
                { QStringLiteral("text"),
                    QStringLiteral("Line %1 of a long conversation about attention and craft.").arg(i) } });
        fixture.addTranscript(episode, lines);
        episodeId = episode->id();
    }

    // Milliseconds from the navigation to the first frame drawn after it.
    double openMs(const AppView &view)
    {
        fixture.store()->goTo(AppView::listenNow());
        settle();
        return frameAfterMs([&] { fixture.store()->goTo(view); });
    }

    // Milliseconds from `change` to the first frame drawn after it.
    double frameAfterMs(const std::function<void()> &change)
    {
        bool drawn = false;
        const auto connection = QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
        QElapsedTimer timer;
        timer.start();
        change();
        window->update();
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QObject::disconnect(connection);
        return double(timer.nsecsElapsed()) / 1e6;
    }

    // The page on screen.
    QObject *page() const
    {
        QObject *content = window->findChild<QObject *>(QStringLiteral("content"));
        return content ? content->property("page").value<QObject *>() : nullptr;
    }

    void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

Window *shared()
{
    static Window *w = new Window;
    return w;
}

void OpenPage(benchmark::State &state)
{
    Window *w = shared();
    const bool episode = state.range(0) == 1;
    for (auto _ : state) {
        const double ms = w->openMs(episode ? AppView::episode(w->episodeId) : AppView::library());
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel(episode ? "episode page, 4,000 lines" : "title-only page");
}
BENCHMARK(OpenPage)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void FollowTick(benchmark::State &state)
{
    Window *w = shared();
    w->fixture.store()->goTo(AppView::episode(w->episodeId));
    w->settle();
    Episode *episode = w->fixture.modelContext()->fetchById<Episode>(w->episodeId);
    w->fixture.store()->startPlaying(episode);
    w->fixture.playerBackend().land(0);
    double t = 0;
    for (auto _ : state) {
        t += 5; // a new line at every tick
        w->fixture.playerBackend().setPosition(t);
        QElapsedTimer timer;
        timer.start();
        w->fixture.advance(AudioPlayerStore::tickIntervalMs);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        QCoreApplication::processEvents(); // the frame, off the clock
        state.ResumeTiming();
    }
}
BENCHMARK(FollowTick)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void OpenLongText(benchmark::State &state)
{
    Window *w = shared();
    const bool highlight = state.range(0) == 0;
    Show *show = w->fixture.modelContext()->fetchById<Show>(QStringLiteral("show_bench"));
    const QString id = highlight ? QStringLiteral("show_bench_ep_quote") : QStringLiteral("show_bench_ep_word");
    Episode *episode = w->fixture.modelContext()->fetchById<Episode>(id);
    if (!episode) {
        episode = w->fixture.addEpisode(show, id);
        if (highlight) {
            const QString quote(1024 * 1024, u'q'); // one word: no place to break a line
            auto *saved = new Highlight(QStringLiteral("hl_bench"), 12, quote, quote, QDateTime::currentDateTimeUtc());
            saved->setEpisode(episode);
            w->fixture.modelContext()->insert(saved);
        } else {
            episode->setEpisodeDescription(QString(300 * 1024, u'a'));
        }
        w->fixture.modelContext()->save();
    }
    for (auto _ : state) {
        double ms = 0;
        if (highlight) {
            w->openMs(AppView::episode(id));
            w->settle();
            ms = w->frameAfterMs([&] { w->page()->setProperty("tab", QStringLiteral("highlights")); });
        } else {
            ms = w->openMs(AppView::episode(id));
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel(highlight ? "Highlights tab, a 1 MB quote" : "description of one 300 KB word");
}
BENCHMARK(OpenLongText)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void OpenManyTakeaways(benchmark::State &state)
{
    Window *w = shared();
    const QString id = QStringLiteral("show_bench_ep_takeaways");
    Episode *episode = w->fixture.modelContext()->fetchById<Episode>(id);
    if (!episode) {
        episode = w->fixture.addEpisode(w->fixture.modelContext()->fetchById<Show>(QStringLiteral("show_bench")), id);
        w->fixture.addTranscript(episode,
            { QVariantMap { { QStringLiteral("t"), 0.0 }, { QStringLiteral("text"), QStringLiteral("A line.") } } });
        QStringList takeaways;
        QList<double> times;
        for (int i = 0; i < 10'000; ++i) {
            takeaways.append(QStringLiteral("Takeaway %1, one sentence of what was said.").arg(i));
            times.append(i);
        }
        episode->setDuration(10'000);
        episode->setAiSummary(QStringLiteral("A summary."));
        episode->setAiTakeaways(takeaways);
        episode->setAiTakeawayTimes(times);
        w->fixture.modelContext()->save();
    }
    const bool tab = state.range(0) == 1;
    for (auto _ : state) {
        double ms = w->openMs(AppView::episode(id));
        if (tab) {
            w->settle();
            ms = w->frameAfterMs([&] { w->page()->setProperty("aiTab", QStringLiteral("takeaways")); });
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel(tab ? "Takeaways tab, 10,000 takeaways" : "page of an episode with 10,000 takeaways");
}
BENCHMARK(OpenManyTakeaways)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    TempDataDirs dirs;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
