/*
 * Runs the app's store against an HTTP server on the local machine, from the first subscription
 * through refreshes to unsubscribing. A test builds its own fixture and server, puts a feed behind
 * an address, calls the store, and spins the event loop until a callback or signal reports the
 * end. It then reads the outcome from the model context, the play queue and the toast texts.
 * Network replies take real time, while the refresh loop follows the fixture's clock, which a test
 * moves by hand.
 */
#include "AppStoreFixture.h"
#include "Directory/ITunesPodcast.h"
#include "FeedBuilder.h"
#include "LoopbackServer.h"
#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Platform/DataPaths.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/PlayQueue.h"
#include "Text/IDFactory.h"
#include "Transcription/AudioDownloader.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Date of item g1 wherever a feed is numbered from 1. The refresh test dates its added items some
// days later, so that they count as the newest.
const QDateTime kNewest(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);

// A feed whose body the test changes between requests.
struct FeedServer
{
    // The route handler keeps a pointer to this object and builds its reply anew for each request,
    // so a later set() shows up in the next fetch. The object must therefore stay where it was
    // built.
    FeedServer()
    {
        server.route(QStringLiteral("/feed.xml"), [this](const RecordedRequest &) {
            QMutexLocker lock(&mutex);
            // Any status but 200 gives a short plain text without the feed and without the delay.
            if (status != 200)
                return ScriptedReply::text("gone", "text/plain", status);
            ScriptedReply reply = ScriptedReply::text(feed.xml(), "application/rss+xml");
            reply.delayMs = delayMs;
            return reply;
        });
    }
    QString address() const { return server.url(QStringLiteral("/feed.xml")).toString(); }
    // The status falls back to 200 when left out, so setting a feed alone also ends an earlier
    // failure.
    void set(const FeedBuilder &f, int s = 200)
    {
        QMutexLocker lock(&mutex);
        feed = f;
        status = s;
    }

    LoopbackServer server;
    // Guards feed and status, which the test replaces in set() and the handler reads while it
    // serves a request.
    QMutex mutex;
    FeedBuilder feed;
    int status = 200;
    // Keeps a fetch under way long enough for a test to act in the middle of it. It is read as the
    // request is served, so set it before the call that starts the fetch.
    int delayMs = 0;
};

// Works out the id the store should give a show. The hash runs over the exact address text, so one
// more character in the address makes a different id.
QString showID(const QString &feedUrl)
{
    return QStringLiteral("show_") + IDFactory::djb2(feedUrl);
}

// The show's id is part of the episode's id, so the same guid in two feeds gives two episodes.
QString episodeID(const QString &feedUrl, const QString &guid)
{
    return showID(feedUrl) + QStringLiteral("_ep_") + IDFactory::djb2(guid);
}

// Blocks until the store calls back and returns the show, or null if the subscription failed. A
// failure also sets done, which is why the wait looks at done and not at the result.
Show *subscribe(AppStoreFixture &f, const QString &address, const std::optional<DirectoryHint> &hint = {})
{
    bool done = false;
    Show *result = nullptr;
    f.store->subscribe(address, hint, [&](Show *show) {
        done = true;
        result = show;
    });
    // On a timeout the QTRY macro leaves the function with a bare return, which a function
    // returning a pointer can't contain. The void lambda around it takes that return, and the
    // caller then gets null.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10000); }();
    return result;
}

// The server's feed holds items g1 … g<count>.
FeedBuilder numberedFeed(FeedServer &server, int count)
{
    FeedBuilder feed;
    feed.items = FeedBuilder::numbered(1, count, kNewest);
    server.set(feed);
    // Returned so that a test can serve the same items again, for example under an error status.
    return feed;
}

// Waits for the whole refresh, failed fetches included. On a timeout the macro returns from this
// helper only: the test is marked as failed, but its next lines still run.
void refresh(AppStoreFixture &f)
{
    bool done = false;
    f.store->refreshAllSubscribed([&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
}

// Keeps the store's order, in which the newest toast comes last; the tests rely on this when they
// call last().
QStringList messages(const AppStore &store)
{
    QStringList list;
    for (const ToastItem &t : store.toasts())
        list << t.message;
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, except the one ending in _data, which supplies the
// rows for its namesake. A failed check returns from the slot it stands in, so fixture and server
// are locals that clean up after themselves.
class TestSubscriptions : public QObject
{
    Q_OBJECT

private slots:
    void subscribeTakesTheFirstFiftyItems()
    {
        AppStoreFixture f;
        FeedServer server;
        FeedBuilder feed;
        feed.items = FeedBuilder::numbered(1, 120, kNewest);
        feed.items[3].guid = feed.items[2].guid; // a repeated guid gives one episode, from the first item
        server.set(feed);

        Show *show = subscribe(f, server.address());
        QVERIFY(show);
        QCOMPARE(show->id(), showID(server.address()));
        QCOMPARE(show->title(), QStringLiteral("Loopback Radio"));
        QCOMPARE(show->host(), QStringLiteral("Lo Host"));
        QCOMPARE(show->feedUrl(), server.address());
        QCOMPARE(show->autoQueue(), QStringLiteral("off"));
        // The limit counts feed items, not distinct episodes: g1 to g50 are taken, g4 carries the
        // guid of g3, and 49 are left.
        QCOMPARE(show->episodes().size(), 49);
        Episode *first = f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g1")));
        QVERIFY(first);
        QCOMPARE(first->pubDate(), kNewest);
        QCOMPARE(first->duration(), 600.0);
        // The place lost to the repeated guid is not filled from further down the feed.
        QVERIFY(!f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g51"))));
        QCOMPARE(f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g3")))->title(),
            QStringLiteral("Episode 3"));
        QCOMPARE(messages(*f.store), QStringList { QStringLiteral("Subscribed to Loopback Radio") });
        // Episodes that arrive with the subscription itself are not queued.
        QVERIFY(PlayQueue::load(f.context.get()).isEmpty());
    }

    void subscribeWithAHint()
    {
        AppStoreFixture f;
        FeedServer server;
        numberedFeed(server, 2);
        Show *show = subscribe(f, server.address(),
            DirectoryHint { QStringLiteral("Directory Title"), QString(""),
                QStringLiteral("https://art.example/600.jpg"), QStringLiteral("Science"), QVariant(qint64(42)) });
        QVERIFY(show);
        QCOMPARE(show->title(), QStringLiteral("Directory Title"));
        QCOMPARE(show->host(), QString());
        QCOMPARE(show->artworkUrl(), QStringLiteral("https://art.example/600.jpg"));
        QCOMPARE(show->category(), QStringLiteral("Science"));
        QCOMPARE(show->itunesId().toLongLong(), 42);
        // The hint brings no description, so this one comes from the feed even though the title
        // came from the hint.
        QCOMPARE(show->showDescription(), QStringLiteral("About the show"));

        // The first refresh takes the feed's own non-empty names.
        refresh(f);
        QCOMPARE(show->title(), QStringLiteral("Loopback Radio"));
        QCOMPARE(show->host(), QStringLiteral("Lo Host"));
        // Artwork and directory id outlast the refresh, while title and host have changed to the
        // feed's.
        QCOMPARE(show->artworkUrl(), QStringLiteral("https://art.example/600.jpg"));
        QCOMPARE(show->itunesId().toLongLong(), 42);
    }

    void subscribeTwice()
    {
        AppStoreFixture f;
        FeedServer server;
        const FeedBuilder feed = numberedFeed(server, 3);
        Show *show = subscribe(f, server.address());
        // Taken once the first subscription is complete, so an equal count afterwards shows that
        // the repeat was answered without a fetch.
        const int requests = server.server.requestCount();
        QCOMPARE(subscribe(f, server.address()), show);
        QCOMPARE(server.server.requestCount(), requests);
        QCOMPARE(messages(*f.store).last(), QStringLiteral("Already subscribed to Loopback Radio"));

        // Another spelling of the same feed is another show.
        Show *other = subscribe(f, server.address() + QStringLiteral("?"));
        // The added question mark leads to the same feed, but the id is hashed from the address
        // text, so a second show is stored.
        QVERIFY(other && other != show);
        QCOMPARE(f.context->count<Show>(), 2);
    }

    void aDirectoryRecordWithoutAGenreKeepsTheFeedsCategory()
    {
        AppStoreFixture f;
        FeedServer server;
        FeedBuilder feed;
        feed.category = QStringLiteral("Technology");
        server.set(feed);
        ITunesPodcast record;
        record.collectionId = 7;
        record.collectionName = QStringLiteral("From the directory");
        record.feedUrl = server.address();
        record.primaryGenreName = QString(QStringLiteral(""));
        Show *show = subscribe(f, server.address(), DirectoryHint::of(record));
        QVERIFY(show);
        // Hint and feed are combined field by field: the category is the feed's, while title and
        // id are the directory record's.
        QCOMPARE(show->category(), QStringLiteral("Technology"));
        QCOMPARE(show->title(), QStringLiteral("From the directory"));
        QCOMPARE(show->itunesId().toLongLong(), 7);
    }

    void aSecondSubscriptionOfAFeedUnderWayJoinsIt()
    {
        AppStoreFixture f;
        FeedServer server;
        numberedFeed(server, 3);
        // Holds back the reply so that the second call in the loop finds the first one still
        // running.
        server.delayMs = 300;
        QSignalSpy changes(f.store.get(), &AppStore::subscribingChanged);
        QList<Show *> heard;
        for (int i = 0; i < 2; ++i)
            f.store->subscribe(server.address(), std::nullopt, [&](Show *show) { heard.append(show); });
        // Two calls are waiting, yet the address is listed once.
        QCOMPARE(f.store->subscribingFeeds(), QStringList { server.address() });
        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 2, 10000);
        // Both callbacks run, and both get the one stored show.
        QVERIFY(heard[0] && heard[0] == heard[1]);
        QCOMPARE(f.context->count<Show>(), 1);
        QCOMPARE(f.context->count<Episode>(), 3);
        QCOMPARE(server.server.requestCount(), 1);
        QCOMPARE(messages(*f.store), QStringList { QStringLiteral("Subscribed to Loopback Radio") });
        QCOMPARE(f.store->subscribingFeeds(), QStringList());
        // One change when the address enters the list and one when it leaves; the call that joined
        // signals nothing.
        QCOMPARE(changes.count(), 2);
    }

    void pagesFollowTheirOwnSubscription()
    {
        AppStoreFixture f;
        FeedServer server;
        numberedFeed(server, 1);
        QSignalSpy finished(f.store.get(), &AppStore::subscribeFinished);
        ITunesPodcast record;
        record.collectionId = 9;
        record.collectionName = QStringLiteral("Nine");
        record.feedUrl = server.address();
        // No route is set for this path, so this subscription fails while the other one succeeds.
        const int pasted = f.store->subscribe(server.server.url(QStringLiteral("/nothing")).toString());
        const int previewed = f.store->subscribePodcastAndOpen(QVariant::fromValue(record));
        QVERIFY(pasted != previewed);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 10000);
        // The two may finish in either order, so each signal is matched by its first argument, the
        // number that the starting call returned. The third argument is the show, null for the
        // failed one.
        for (const QList<QVariant> &args : finished) {
            Show *show = args.at(2).value<Show *>();
            QCOMPARE(bool(show), args.at(0).toInt() == previewed);
        }
        // Only the subscription that asked for it opens its show, with the page left on the back stack.
        QCOMPARE(f.store->view(), AppView::show(QStringLiteral("show_") + IDFactory::djb2(server.address())));
        QCOMPARE(f.store->navStack(), QList<AppView> { AppView::listenNow() });
    }

    void subscribeFailures_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("404") << "" << 404 << "Couldn't fetch feed: Feed fetch failed (HTTP 404).";
        // The status column applies to the feed's route only. This path has no route, so the
        // server answers 404 by itself.
        QTest::newRow("not a feed") << "/nothing" << 200 << "Couldn't fetch feed: Feed fetch failed (HTTP 404).";
        QTest::newRow("unusable address") << "no address" << 200 << "Couldn't fetch feed: Couldn't parse the feed.";
        QTest::newRow("not http") << "ftp://127.0.0.1/feed.xml" << 200
                                  << "Couldn't fetch feed: Only web addresses (http or https) can be used.";
        QTest::newRow("local file") << "file:///etc/hostname" << 200
                                    << "Couldn't fetch feed: Only web addresses (http or https) can be used.";
        // Counts on nothing listening at this port of the local machine.
        QTest::newRow("unreachable") << "http://127.0.0.1:9/feed.xml" << 200
                                     << "Couldn't fetch feed: The server refused the connection.";
    }

    void subscribeFailures()
    {
        QFETCH(QString, address);
        QFETCH(int, status);
        QFETCH(QString, toast);
        AppStoreFixture f;
        FeedServer server;
        server.set(FeedBuilder(), status);
        // The address column takes three forms: empty for this server's feed, a leading slash for
        // another path on this server, anything else used as it stands. The server's address is
        // known only once it runs, so the rows can't hold it.
        const QString url = address.isEmpty() ? server.address()
            : address.startsWith(u'/')        ? server.server.url(address).toString()
                                              : address;
        QVERIFY(!subscribe(f, url));
        QCOMPARE(messages(*f.store), QStringList { toast });
        QCOMPARE(f.context->count<Show>(), 0);
    }

    // The request itself succeeds here, so the failure comes from the content: a web page gets its
    // own message and leaves no show behind.
    void brokenFeedStoresNothing()
    {
        AppStoreFixture f;
        LoopbackServer server;
        server.route(QStringLiteral("/html"), ScriptedReply::text("<html><body>hi</body></html>", "text/html"));
        QVERIFY(!subscribe(f, server.url(QStringLiteral("/html")).toString()));
        QCOMPARE(messages(*f.store),
            QStringList { QStringLiteral("Couldn't fetch feed: The address gave a web page, not a feed.") });
        QCOMPARE(f.context->count<Show>(), 0);
    }

    void refreshMergesAndQueuesNewEpisodes()
    {
        AppStoreFixture f;
        FeedServer server;
        FeedBuilder feed;
        feed.items = FeedBuilder::numbered(3, 10, kNewest);
        // The feed starts at g3, so index 9 is g12.
        feed.items[9].pubDate = QDateTime(); // undated
        server.set(feed);
        Show *show = subscribe(f, server.address());
        QVERIFY(show);
        const QString undatedID = episodeID(server.address(), QStringLiteral("g12"));
        // An undated item still gets a valid date when stored. It is kept here to compare with
        // after the refresh.
        const QDateTime storedUndated = f.context->fetchById<Episode>(undatedID)->pubDate();
        QVERIFY(storedUndated.isValid());

        // Something is playing: the queue has a head.
        Episode *head = f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g5")));
        head->setPosition(120);
        QVERIFY(f.store->enqueue(head, QStringLiteral("manual"), true));
        f.store->enqueue(f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g6"))),
            QStringLiteral("manual"), true);

        // Two new items on top; one title emptied; one duration gone; the last item leaves the feed.
        f.clock.setNow(f.clock.now().addSecs(3600)); // later, without firing the store's own refresh loop
        FeedBuilder next = feed;
        // Gives g1 and g2, then g3 to g11; with g12 appended below, g11 stands at index 10. The
        // edits that follow go by index, so the repeated g2 is inserted last, as it moves
        // everything from g3 on down by one.
        next.items = FeedBuilder::numbered(1, 2, kNewest.addDays(2)) + feed.items.mid(0, 9);
        next.items << feed.items[9];
        next.items.removeAt(10); // g11 left the feed
        next.items[2].title = QString();
        next.items[3].duration = 0;
        next.items.insert(2, { QStringLiteral("g2"), QStringLiteral("Repeated"), kNewest, 600 }); // first one wins
        server.set(next);
        refresh(f);

        // Ten were stored, and g1 and g2 are new. The repeated g2 adds nothing, and g11 stays
        // although the feed no longer has it.
        QCOMPARE(show->episodes().size(), 12);
        QCOMPARE(f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g2")))->title(),
            QStringLiteral("Episode 2"));
        // An emptied title is taken over from the feed, but a duration of 0 does not replace the
        // known 600 seconds.
        QCOMPARE(f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g3")))->title(), QString());
        QCOMPARE(f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g4")))->duration(), 600.0);
        QVERIFY(f.context->fetchById<Episode>(episodeID(server.address(), QStringLiteral("g11"))));
        QCOMPARE(f.context->fetchById<Episode>(undatedID)->pubDate(), storedUndated);
        // Merging leaves the listener's place in the episode alone.
        QCOMPARE(head->position(), 120.0);

        QStringList order;
        QStringList reasons;
        for (QueueItem *item : PlayQueue::load(f.context.get())) {
            order << item->episode()->guid();
            reasons << item->addedReason();
        }
        // The newer of the two comes right after the head.
        QCOMPARE(order, (QStringList { "g5", "g1", "g2", "g6" }));
        QCOMPARE(reasons, (QStringList { "manual", "auto", "auto", "manual" }));
        QCOMPARE(messages(*f.store).last(), QStringLiteral("2 new episodes queued"));

        // One more: singular, and an unchanged feed adds nothing.
        next.items.prepend({ QStringLiteral("g0"), QStringLiteral("Episode 0"), kNewest.addDays(3), 600 });
        server.set(next);
        refresh(f);
        QCOMPARE(messages(*f.store).last(), QStringLiteral("1 new episode queued"));
        const int toasts = f.store->toasts().size();
        // Nothing in the feed has changed since the last refresh, so no toast may come.
        refresh(f);
        QCOMPARE(f.store->toasts().size(), toasts);
    }

    // The show has no episodes before this refresh, so the first batch is stored like a back
    // catalogue: three episodes, no queue entries and no toast about them.
    void showWithoutEpisodesIsNotQueued()
    {
        AppStoreFixture f;
        FeedServer server;
        server.set(FeedBuilder());
        QVERIFY(subscribe(f, server.address()));
        numberedFeed(server, 3);
        refresh(f);
        QCOMPARE(f.context->count<Episode>(), 3);
        QVERIFY(PlayQueue::load(f.context.get()).isEmpty());
        QCOMPARE(messages(*f.store), QStringList { QStringLiteral("Subscribed to Loopback Radio") });
    }

    void refreshFailureIsToldPerShow()
    {
        AppStoreFixture f;
        FeedServer server;
        const FeedBuilder feed = numberedFeed(server, 3);
        Show *show = subscribe(f, server.address());
        server.set(feed, 500);
        // The completion callback also comes when the only fetch fails, otherwise this would time
        // out.
        refresh(f);
        QCOMPARE(messages(*f.store).last(), QStringLiteral("Refresh failed: Feed fetch failed (HTTP 500)."));
        // A failed fetch leaves the stored episodes as they were.
        QCOMPARE(show->episodes().size(), 3);
    }

    void refreshLoopTiming()
    {
        AppStoreFixture f(false);
        FeedServer server;
        numberedFeed(server, 3);
        // The test attaches the context itself, so the loop's first wait is measured from here.
        // Subscribing takes real time but does not move the fixture's clock.
        f.store->attach(f.context.get());
        QVERIFY(subscribe(f, server.address()));
        // Drops the fetch made by subscribing, so that the counts below are those of the loop
        // alone.
        server.server.clearRequests();
        QSignalSpy passes(f.store.get(), &AppStore::refreshPassFinished);

        f.clock.advance(4999);
        QCOMPARE(server.server.requestCount(), 0);
        f.clock.advance(1);
        // The pass has already begun when advance() returns, but its reply needs the event loop,
        // hence the wait on the signal.
        QVERIFY(f.store->refreshing());
        QVERIFY(passes.wait(10000));
        QVERIFY(!f.store->refreshing());
        QCOMPARE(server.server.requestCount(), 1);

        // The next pass comes 1800 s after this one ended.
        f.clock.advance(1'799'999);
        QCOMPARE(passes.count(), 1);
        f.clock.advance(1);
        QVERIFY(passes.wait(10000));
        QCOMPARE(server.server.requestCount(), 2);

        // A new attach replaces the loop: 5 s after it, not on the old schedule (which would come 800 s
        // later). Time only moves while no fetch runs: a fetch outlasting the time limit would end.
        f.clock.advance(1'000'000);
        f.store->attach(f.context.get());
        f.clock.advance(4999);
        QCOMPARE(server.server.requestCount(), 2);
        f.clock.advance(1);
        QVERIFY(passes.wait(10000));
        QCOMPARE(passes.count(), 3);
        // The old schedule would have come due 795 s after the third pass, well within this step.
        // The new loop is due only after 1800 s, one second beyond it.
        f.clock.advance(1'799'000);
        QCOMPARE(passes.count(), 3);
    }

    void unsubscribeLeavesQueueEntries()
    {
        AppStoreFixture f;
        FeedServer server;
        numberedFeed(server, 3);
        Show *show = subscribe(f, server.address());
        QVERIFY(f.store->enqueue(show->episodes().first(), QStringLiteral("manual"), true));
        f.store->unsubscribe(show->id());
        QCOMPARE(messages(*f.store).last(), QStringLiteral("Unsubscribed"));
        QCOMPARE(f.context->count<Episode>(), 0);
        const QList<QueueItem *> queue = PlayQueue::load(f.context.get());
        QCOMPARE(queue.size(), 1);
        // The queue entry outlives its episode, so code that reads the queue must expect a null
        // episode.
        QVERIFY(!queue.first()->episode());
        // An id that matches no show is passed over without a toast.
        f.store->unsubscribe(QStringLiteral("show_missing"));
        QCOMPARE(messages(*f.store).count(QStringLiteral("Unsubscribed")), 1);
    }

    void downloadOfAnUnsubscribedShowLeavesNoTrace()
    {
        AppStoreFixture f;
        LoopbackServer server;
        FeedBuilder feed;
        feed.items = FeedBuilder::numbered(1, 1, kNewest);
        server.route(QStringLiteral("/feed.xml"),
            ScriptedReply::text(feed.xml(server.url(QStringLiteral("/audio/")).toString()), "application/rss+xml"));
        ScriptedReply audio = ScriptedReply::audio(64 * 1024);
        // Keeps the download running until the show has been removed.
        audio.delayMs = 300;
        server.route(QStringLiteral("/audio/g1.mp3"), audio);
        Show *show = subscribe(f, server.url(QStringLiteral("/feed.xml")).toString());
        QVERIFY(show);
        // Copied because the episode is gone after unsubscribing, while the checks below still
        // need its id.
        const QString id = show->episodes().first()->id();

        DownloadStore downloads(f.context.get(), &f.clock);
        downloads.startDownload(show->episodes().first());
        QVERIFY(downloads.job(id));
        f.store->unsubscribe(show->id());
        // The job has to end on its own after its episode has been removed, and it may leave
        // neither a record nor an audio file.
        QTRY_VERIFY_WITH_TIMEOUT(!downloads.job(id), 10000);
        QVERIFY(!f.context->fetchById<Episode>(id));
        QVERIFY(QDir(DataPaths::audioFolder()).entryList(QDir::Files).isEmpty());
    }

    void showDeletedWhileItsFeedIsFetched()
    {
        AppStoreFixture f;
        FeedServer server;
        const FeedBuilder feed = numberedFeed(server, 3);
        Show *show = subscribe(f, server.address());
        // A copy, since the show is deleted further down.
        const QString id = show->id();
        // Replaces the handler for the same path, so that only the refresh is slowed down and not
        // the subscription above.
        server.server.route(QStringLiteral("/feed.xml"), [&](const RecordedRequest &) {
            ScriptedReply reply = ScriptedReply::text(feed.xml(), "application/rss+xml");
            reply.delayMs = 300;
            return reply;
        });
        bool done = false;
        f.store->refreshAllSubscribed([&] { done = true; });
        // Comes while the reply is held back, so the fetch returns to a show that no longer
        // exists. The refresh must still call back, must not bring the show or its episodes back,
        // and must not add a toast.
        f.store->unsubscribe(id);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QCOMPARE(f.context->count<Show>(), 0);
        QCOMPARE(f.context->count<Episode>(), 0);
        QCOMPARE(messages(*f.store).last(), QStringLiteral("Unsubscribed"));
    }
};

TUVO_TEST_MAIN(TestSubscriptions)
#include "tst_subscriptions.moc"
