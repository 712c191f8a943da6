// A refresh pass over 200 subscribed shows served by a loopback server on its own thread, each feed 300
// items. Measures the pass's wall time, the longest stretch the main thread stays busy without returning
// to its event loop, and memory; once with unchanged feeds and once with 3 new items per show and pass.
#include "BenchLibrary.h"
#include "FakeClock.h"
#include "FakePlayerBackend.h"
#include "FakeSecretStore.h"
#include "FeedBuilder.h"
#include "LoopbackServer.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Playback/AudioPlayerStore.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "TempDataDirs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kShows = 200;
constexpr int kItems = 300;
constexpr int kNewPerPass = 3;
// Fixed rather than taken from the current time, so the feeds carry the same dates on every run.
const QDateTime kNewest(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);

// Fires on every turn of the main event loop and keeps the longest gap between two turns.
class StallMeter
{
public:
    StallMeter()
    {
        // A zero interval fires once per turn of the event loop, after the events already waiting,
        // so the gap between two timeouts is the time the handlers in between held the thread.
        // Timeouts at 2, 3 and 40 ms give gaps of 2, 1 and 37, and 37 is kept.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = qMax(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        // Zero on the clock just restarted, so the first gap runs from start() itself.
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// The subscribed shows and the server behind them. Construction returns only once every
// subscription has called back, so a pass finds all 200 in place.
struct Library
{
    Library()
    {
        const QString path = QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"));
        QDir().mkpath(QFileInfo(path).path());
        context = ModelContext::open(path);
        auto backend = std::make_unique<FakePlayerBackend>();
        player = std::make_unique<AudioPlayerStore>(std::move(backend), &clock);
        store = std::make_unique<AppStore>(player.get(), &clock, &secrets);
        store->attach(context.get());

        feeds.resize(kShows);
        for (int s = 0; s < kShows; ++s) {
            feeds[s].title = QStringLiteral("Show %1").arg(s);
            feeds[s].items = FeedBuilder::numbered(1000, kItems, kNewest);
            const QString path = QStringLiteral("/feed/%1.xml").arg(s);
            // Runs on the server's thread, hence the lock. The body is looked up at each request,
            // so publish() changes what a route serves without registering it again.
            server.route(path, [this, s](const RecordedRequest &) {
                QMutexLocker lock(&mutex);
                return ScriptedReply::text(bodies[s], "application/rss+xml");
            });
        }
        // Must come before the first subscription: until then `bodies` is empty and the handler
        // would index past its end.
        publish();
        for (int s = 0; s < kShows; ++s) {
            bool done = false;
            store->subscribe(server.url(QStringLiteral("/feed/%1.xml").arg(s)).toString(), std::nullopt,
                [&](Show *) { done = true; });
            // The callback writes to the local `done`, so the loop must not be left before it has
            // run.
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    void publish()
    {
        QMutexLocker lock(&mutex);
        bodies.resize(kShows);
        for (int s = 0; s < kShows; ++s)
            bodies[s] = feeds[s].xml();
    }

    // A few new items on top of every feed.
    void addNewItems()
    {
        // Moves the new items on by a day each time: the first call dates them from 2 May, the
        // second from 3 May.
        ++generation;
        for (int s = 0; s < kShows; ++s) {
            QList<FeedBuilder::Item> fresh
                = FeedBuilder::numbered(generation * 100, kNewPerPass, kNewest.addDays(generation));
            // Keeps these guids apart from the first items' even at generation 10, when the start
            // number is 1000 again.
            for (auto &item : fresh)
                item.guid += QStringLiteral("-new");
            // New items go in front and the last three drop off: 3 + 297 keeps each feed at 300.
            feeds[s].items = fresh + feeds[s].items.mid(0, kItems - kNewPerPass);
        }
        publish();
    }

    // Turns the event loop while it waits, which is also what lets a running StallMeter fire.
    void pass()
    {
        bool done = false;
        store->refreshAllSubscribed([&] { done = true; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Members are destroyed in reverse order: the store goes before the player, context, secrets
    // and clock it was given pointers to, and the folders go last.
    TempDataDirs dirs;
    FakeClock clock;
    FakeSecretStore secrets;
    LoopbackServer server { true };
    std::unique_ptr<ModelContext> context;
    std::unique_ptr<AudioPlayerStore> player;
    std::unique_ptr<AppStore> store;
    QList<FeedBuilder> feeds;
    QMutex mutex;
    QList<QByteArray> bodies;
    int generation = 0;
};

// Built on the first call and shared by both benchmarks, so the 200 subscriptions happen once,
// outside the timed loops.
Library &library()
{
    static Library lib;
    return lib;
}

void runPasses(benchmark::State &state, bool withNewItems)
{
    Library &lib = library();
    StallMeter meter;
    double longestMs = 0;
    for (auto _ : state) {
        if (withNewItems) {
            // Building the XML of 200 feeds is kept out of the pass's time, and out of the meter,
            // which starts afterwards.
            state.PauseTiming();
            lib.addNewItems();
            state.ResumeTiming();
        }
        meter.start();
        lib.pass();
        longestMs = qMax(longestMs, meter.stopMs());
    }
    state.counters["longest_main_stretch_ms"] = longestMs;
    BenchMemory::report(state);
    state.counters["episodes"] = lib.context->count<Episode>();
}

void BM_RefreshPassUnchanged(benchmark::State &state)
{
    runPasses(state, false);
}

void BM_RefreshPassWithNewItems(benchmark::State &state)
{
    runPasses(state, true);
}

} // namespace

BENCHMARK(BM_RefreshPassUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Real time, since the main thread sleeps while replies are on their way and its processor time
// would miss that. The fixed count matters because every iteration adds 600 items to the feeds.
BENCHMARK(BM_RefreshPassWithNewItems)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char **argv)
{
    TempDataDirs dirs;
    // Needed before the first call of library(), whose constructor already runs the event loop.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
