/*
 * Checks the top chart, the directory search, the curated catalogue and the feed preview against a
 * scripted HTTP server on this machine. Before each test init() starts a new server and makes it
 * the directory host, so a test first lays out its routes, then calls the model and lets the event
 * loop run until loading ends. What the server recorded is compared along with what the model
 * shows. Failures come from paths without a route or from moving the directory host to a port
 * where no answer is expected.
 */
#include "Screens/Discovery/CuratedCatalogue.h"
#include "Screens/Discovery/DirectorySearch.h"
#include "Screens/Discovery/TopChart.h"
#include "DirectoryReplies.h"
#include "FeedBuilder.h"
#include "Screens/Discovery/FeedPreview.h"
#include "LoopbackServer.h"
#include "Platform/Hosts.h"
#include "TempDataDirs.h"

#include <QSignalSpy>
#include <QtTest>

using namespace DirectoryReplies;

namespace {

// Names in row order, so a comparison checks the order of the tiles as well as their content.
QStringList names(const PodcastListModel &model)
{
    QStringList out;
    for (const ITunesPodcast &p : model.values())
        out.append(p.collectionName);
    return out;
}

QStringList titles(const ParsedEpisodeListModel &model)
{
    QStringList out;
    for (const ParsedEpisode &e : model.values())
        out.append(e.title);
    return out;
}

// Two clusters with ids 11 and 12 in the first and 21 in the second. No id repeats, so a lookup
// record belongs to exactly one row, and the plain titles differ from the looked-up ones, which
// shows where a tile's text came from.
CuratedCanon twoClusters()
{
    // Filled by position, in the order the fields are declared; the clusters start empty and are
    // appended below.
    CuratedCanon canon { QStringLiteral("t"), QStringLiteral("Test canon"), QStringLiteral("About"),
        QStringLiteral("2026-05-09"), {} };
    canon.clusters.append({ QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("Blurb A"),
        { { 11, QStringLiteral("Eleven"), QStringLiteral("Host 11"), QStringLiteral("https://f.example/11"),
              QStringLiteral("Why 11") },
            { 12, QStringLiteral("Twelve"), QStringLiteral("Host 12"), QStringLiteral("https://f.example/12"),
                QStringLiteral("Why 12") } } });
    canon.clusters.append({ QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("Blurb B"),
        { { 21, QStringLiteral("Twenty-one"), QStringLiteral("Host 21"), QStringLiteral("https://f.example/21"),
            QStringLiteral("Why 21") } } });
    return canon;
}

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;

private slots:
    // Qt Test runs this before every test function. Setting the host again also matters because
    // some tests leave it at port 9, and the next one would otherwise find no directory.
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        Hosts::current().directory = m_server->url();
    }

    void chartFollowsRegionAndGenre()
    {
        // These calls use the helper chart() and have to stand above the local variable of that
        // name, which hides it from there on.
        m_server->route(QStringLiteral("/cn/rss/toppodcasts/limit=24/json"), ScriptedReply::text(chart({ "1", "2" })));
        m_server->route(
            QStringLiteral("/us/rss/toppodcasts/limit=24/genre=1318/json"), ScriptedReply::text(chart({ "3" })));
        // Answers with one record for every id asked for: "1,2" gives Show 1 and Show 2. The names
        // on the tiles therefore prove which ids went from the chart into the lookup.
        m_server->route(QStringLiteral("/lookup"), [](const RecordedRequest &r) {
            QJsonArray list;
            for (const QString &id : r.query.queryItemValue(QStringLiteral("id")).split(u','))
                list.append(show(id.toLongLong(), QStringLiteral("Show ") + id));
            return ScriptedReply::text(results(list));
        });

        TopChart chart;
        QCOMPARE(chart.region(), QStringLiteral("cn"));
        QCOMPARE(chart.localTitle(), QStringLiteral("中国 · 推荐"));
        QCOMPARE(chart.genreList().size(), 12);
        chart.load();
        // Loading is already true when load() returns, before the event loop has run.
        QVERIFY(chart.loading());
        QTRY_VERIFY(!chart.loading());
        QCOMPARE(names(*chart.results()), (QStringList { "Show 1", "Show 2" }));

        // No route serves this genre in cn, so just the genre's name and the end of loading are
        // checked.
        chart.selectGenre(1324);
        QCOMPARE(chart.genreName(), QStringLiteral("社会与文化"));
        QTRY_VERIFY(!chart.loading());
        // A region resets the genre, changes the genre list and the title, and loads again; the old tiles stay
        // while it loads.
        chart.selectRegion(QStringLiteral("us"));
        QCOMPARE(chart.genreId(), 0);
        QCOMPARE(chart.genreList().size(), 11);
        QCOMPARE(chart.localTitle(), QString());
        QCOMPARE(chart.regionName(), QStringLiteral("United States"));
        // The load begun by the region change is still pending here, as no event loop has run
        // since. Its path has no route, so the empty error below shows that the replaced load left
        // no failure behind.
        chart.selectGenre(1318);
        QCOMPARE(chart.genreName(), QStringLiteral("Technology"));
        QTRY_VERIFY(!chart.loading());
        QCOMPARE(names(*chart.results()), QStringList { "Show 3" });
        QCOMPARE(chart.error(), QString());

        chart.selectRegion(QStringLiteral("jp"));
        QCOMPARE(chart.localTitle(), QStringLiteral("日本 · 推荐"));
        QCOMPARE(names(*chart.results()), QStringList { "Show 3" });
        // Attaching the spy after selectRegion() is early enough, because the failure arrives
        // through the event loop.
        QSignalSpy failed(&chart, &DirectoryRequest::failed);
        QTRY_VERIFY(!chart.loading());
        // An unrouted chart is a 404 page that does not read: a failure empties the chart.
        QCOMPARE(failed.count(), 1);
        QVERIFY(!chart.error().isEmpty());
        QCOMPARE(failed.first().first().toString(), chart.error());
        QCOMPARE(chart.count(), 0);
    }

    void anOlderAnswerArrivingLastIsDropped()
    {
        // The reply names its own term, so the tiles tell which of the two searches they came
        // from. The delay of 600 ms for "pod" makes the first question's answer the last to be
        // ready.
        m_server->route(QStringLiteral("/search"), [](const RecordedRequest &r) {
            const QString term = r.query.queryItemValue(QStringLiteral("term"));
            ScriptedReply reply = ScriptedReply::text(results({ show(term.size(), QStringLiteral("for ") + term) }));
            reply.delayMs = term == QStringLiteral("pod") ? 600 : 0;
            return reply;
        });
        DirectorySearch search;
        QSignalSpy finished(&search, &DirectoryRequest::finished);
        QVERIFY(search.run(QStringLiteral("pod")));
        // The first request must have reached the server before the second search starts;
        // otherwise there might be no older answer to drop.
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/search")), 1);
        QVERIFY(search.run(QStringLiteral("podcast")));
        QTRY_VERIFY(!search.loading());
        QCOMPARE(names(*search.results()), QStringList { "for podcast" });
        QCOMPARE(finished.count(), 1);
        // The slow answer would have come by now; it was aborted with its request.
        QTest::qWait(900);
        QCOMPARE(names(*search.results()), QStringList { "for podcast" });
        QCOMPARE(finished.count(), 1);
    }

    void searchTrimsAndStandsUntilCleared()
    {
        m_server->route(QStringLiteral("/search"), ScriptedReply::text(results({})));
        DirectorySearch search;
        // A term of nothing but white space is refused: run() returns false and loading does not
        // start.
        QVERIFY(!search.run(QStringLiteral(" \t ")));
        QVERIFY(!search.loading());
        QVERIFY(search.run(QStringLiteral("  ai\t")));
        // The count is 0 both before a search and after one without matches; answered() is what
        // tells them apart.
        QTRY_VERIFY(search.answered());
        // That "ai" is the first recorded request also proves that the blank term sent none.
        QCOMPARE(m_server->requests().constFirst().query.queryItemValue(QStringLiteral("term")), QStringLiteral("ai"));
        QCOMPARE(m_server->requests().constFirst().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("30"));
        QCOMPARE(search.count(), 0);
        search.clear();
        QVERIFY(!search.answered());

        // A failure stands as an empty answer with its message.
        Hosts::current().directory = QUrl(QStringLiteral("http://127.0.0.1:9"));
        QSignalSpy failed(&search, &DirectoryRequest::failed);
        QVERIFY(search.run(QStringLiteral("ai")));
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(search.answered());
        QCOMPARE(search.count(), 0);
        QVERIFY(!search.error().isEmpty());
    }

    void catalogueTilesTakeTheDirectoryRecordsOnceFound()
    {
        // The records come in another order than the rows, so they have to be matched by id. 21 is
        // left out altogether and keeps its catalogue row.
        m_server->route(QStringLiteral("/lookup"),
            ScriptedReply::text(results(
                { show(12, QStringLiteral("Twelve, as listed")), show(11, QStringLiteral("No feed"), std::nullopt) })));
        CuratedCatalogue catalogue(twoClusters());
        QCOMPARE(catalogue.clusterId(), QStringLiteral("a"));
        QCOMPARE(names(*catalogue.tiles()), (QStringList { "Eleven", "Twelve" }));
        const ITunesPodcast built = catalogue.tiles()->values().first();
        QCOMPARE(built.feedUrl, QStringLiteral("https://f.example/11"));
        QCOMPARE(built.artistName, QStringLiteral("Host 11"));
        // A tile built from the catalogue alone has neither artwork nor genre; these optional
        // fields stay unset.
        QVERIFY(!built.artworkUrl600 && !built.primaryGenreName);

        QSignalSpy hydrated(&catalogue, &CuratedCatalogue::hydrated);
        catalogue.hydrate();
        QTRY_COMPARE(hydrated.count(), 1);
        // One request asks for the ids of both clusters, not just the active one. That is why
        // switching to the second cluster below leaves the request count at 1.
        QCOMPARE(m_server->requests().constFirst().target, QByteArray("/lookup?id=11,12,21&entity=podcast"));
        // A record without a feed address is no record: the catalogue row stays.
        QCOMPARE(names(*catalogue.tiles()), (QStringList { "Eleven", "Twelve, as listed" }));
        // The reason for the choice still comes from the catalogue after the directory's record
        // has replaced the tile.
        QCOMPARE(catalogue.whyOf(12), QStringLiteral("Why 12"));

        catalogue.setClusterId(QStringLiteral("b"));
        QCOMPARE(catalogue.activeCluster().blurb, QStringLiteral("Blurb B"));
        QCOMPARE(names(*catalogue.tiles()), QStringList { "Twenty-one" });
        QCOMPARE(m_server->requestCount(), 1);

        // A failed lookup keeps what an earlier one found.
        catalogue.setClusterId(QStringLiteral("a"));
        Hosts::current().directory = QUrl(QStringLiteral("http://127.0.0.1:9"));
        catalogue.hydrate();
        // A fixed wait, because the tiles are expected to stay as they are and so give no change
        // to wait for.
        QTest::qWait(300);
        QCOMPARE(names(*catalogue.tiles()), (QStringList { "Eleven", "Twelve, as listed" }));

        // Without clusters there is no first one to select: the id is empty and the model has no
        // rows.
        CuratedCatalogue empty(CuratedCanon {});
        QCOMPARE(empty.clusterId(), QString());
        QCOMPARE(empty.tiles()->rowCount(), 0);
    }

    void previewListsTheFirstTwentyItems()
    {
        // A server of its own, since the preview is given a full feed address and does not go
        // through the directory host.
        LoopbackServer feeds;
        FeedBuilder feed;
        // 25 items are five more than the list shows: episodeCount() reports the whole feed, the
        // model stops at 20 rows.
        feed.items = FeedBuilder::numbered(1, 25, QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        feeds.route(QStringLiteral("/feed.xml"), ScriptedReply::text(feed.xml(), "application/rss+xml"));
        FeedPreview preview;
        // A new preview counts as loading even before load() is called.
        QVERIFY(preview.loading());
        preview.load(feeds.url(QStringLiteral("/feed.xml")).toString());
        QTRY_VERIFY(!preview.loading());
        QVERIFY(preview.loaded());
        QCOMPARE(preview.episodeCount(), 25);
        QCOMPARE(preview.episodes()->rowCount(), 20);
        QCOMPARE(titles(*preview.episodes()).first(), QStringLiteral("Episode 1"));
        QCOMPARE(preview.show().title, QStringLiteral("Loopback Radio"));

        // A failed load shows its message and keeps the feed it had.
        preview.load(feeds.url(QStringLiteral("/gone.xml")).toString());
        QVERIFY(preview.loading());
        QTRY_VERIFY(!preview.loading());
        QCOMPARE(preview.error(), QStringLiteral("Feed fetch failed (HTTP 404)."));
        QCOMPARE(preview.episodeCount(), 25);

        // No address: no request.
        const int requests = feeds.requestCount();
        preview.load(QString());
        // Refused within the call itself, so no waiting is needed before the message is read.
        QVERIFY(!preview.loading());
        QCOMPARE(preview.error(), QStringLiteral("This show has no RSS feed URL."));
        QCOMPARE(feeds.requestCount(), requests);
    }
};

// The test class is declared in this source file, so its moc output has to be included below; Qt
// Test finds the private slots through it.
TUVO_TEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
