/*
 * Tests the podcast directory client against a local server that plays the directory. Each test
 * scripts the replies, runs one call to its end through run(), and then checks both the
 * DirectoryResult and the exact requests the server recorded. A search or lookup is one request,
 * while a chart takes two: the chart gives the ids and a lookup turns them into podcasts. Input
 * that cannot lead to a useful request must end the call before one is sent.
 */
#include "Directory/ITunesService.h"
#include "DirectoryReplies.h"
#include "LoopbackServer.h"
#include "Platform/Hosts.h"
#include "TempDataDirs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using DirectoryReplies::chart;
using DirectoryReplies::results;
using DirectoryReplies::show;

QStringList names(const DirectoryResult &r)
{
    QStringList out;
    for (const ITunesPodcast &p : r.podcasts)
        out.append(p.collectionName);
    return out;
}

// Turns an asynchronous call into one that returns its result. The call gets a context object and
// a callback, and the event loop runs until the callback has stored a result.
template<typename Call> DirectoryResult run(Call call)
{
    QObject context;
    std::optional<DirectoryResult> result;
    // The callback writes to a local by reference, so run() may not return before it was called.
    call(&context, [&](const DirectoryResult &r) { result = r; });
    // The condition is tested before waiting, so a callback made during the call itself works as
    // well. A timeout ends the program, as there is no result to return.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10'000))
        qFatal("directory call never finished");
    return *result;
}

} // namespace

class TestITunesService : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;

private slots:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        // The address is known once the server exists, and it changes with each test's new server,
        // so it is set again every time.
        Hosts::current().directory = m_server->url();
    }

    void searchEncodesTheTermAsOneValue_data()
    {
        QTest::addColumn<QString>("term");
        QTest::addColumn<QByteArray>("sentTerm");
        // The spaces are sent as %20 and not trimmed, though a term of nothing but blanks is never
        // sent.
        QTest::newRow("surrounding spaces are sent") << " ai " << QByteArray("%20ai%20");
        QTest::newRow("ampersand") << "Tom & Jerry" << QByteArray("Tom%20%26%20Jerry");
        // With & and = encoded, the text stays inside the term and cannot add a second limit or
        // media value.
        QTest::newRow("cannot override other values")
            << "x&limit=1&media=movie" << QByteArray("x%26limit%3D1%26media%3Dmovie");
        // A bare + could be read as a space, and a bare # would begin the fragment and cut the
        // term short.
        QTest::newRow("plus and hash") << "c++ #1" << QByteArray("c%2B%2B%20%231");
        QTest::newRow("kept characters") << "a@b:c/d?e,f;g!h'(i)*$" << QByteArray("a@b:c/d?e,f;g!h'(i)*$");
        QTest::newRow("utf-8 bytes") << "播客" << QByteArray("%E6%92%AD%E5%AE%A2");
        QTest::newRow("a line break is not blank") << "\n" << QByteArray("%0A");
    }

    void searchEncodesTheTermAsOneValue()
    {
        QFETCH(QString, term);
        QFETCH(QByteArray, sentTerm);
        m_server->route(QStringLiteral("/search"), ScriptedReply::text(results({ show(1, QStringLiteral("A")) })));
        const DirectoryResult r = run([&](QObject *c, auto done) { ITunesService::search(term, 30, c, done); });
        QVERIFY(!r.error);
        QCOMPARE(names(r), QStringList { QStringLiteral("A") });
        QCOMPARE(m_server->requestCount(), 1);
        const RecordedRequest request = m_server->requests().constFirst();
        // The raw target is compared, so the order of the values and the encoding both count. The
        // next line decodes the term again to show that nothing was lost.
        QCOMPARE(request.target, "/search?media=podcast&entity=podcast&limit=30&term=" + sentTerm);
        QCOMPARE(request.query.queryItemValue(QStringLiteral("term"), QUrl::FullyDecoded), term);
        QCOMPARE(request.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("30"));
    }

    void blankSearchSendsNothing()
    {
        // The term mixes a space, a tab and the ideographic space U+3000, so blank is not limited
        // to ASCII.
        const DirectoryResult r
            = run([&](QObject *c, auto done) { ITunesService::search(QStringLiteral(" \t\u3000 "), 30, c, done); });
        QVERIFY(!r.error);
        QVERIFY(r.podcasts.isEmpty());
        QCOMPARE(m_server->requestCount(), 0);
    }

    void resultsWithoutFeedAreDroppedAndStatusIsNotRead()
    {
        // Shows that a null artwork address reads the same as an absent one, here the 100-pixel
        // one.
        QJsonObject full = show(7, QStringLiteral("Full"));
        full.insert(QStringLiteral("artworkUrl600"), QStringLiteral("https://a.example/600.jpg"));
        full.insert(QStringLiteral("artworkUrl100"), QJsonValue::Null);
        full.insert(QStringLiteral("primaryGenreName"), QStringLiteral("Technology"));
        full.insert(QStringLiteral("trackCount"), 120);
        m_server->route(QStringLiteral("/search"),
            ScriptedReply::text(results({ full, show(8, QStringLiteral("No feed"), std::nullopt),
                                    show(9, QStringLiteral("Empty feed"), QString()) }),
                "application/json", 404));
        const DirectoryResult r
            = run([&](QObject *c, auto done) { ITunesService::search(QStringLiteral("x"), 30, c, done); });
        QVERIFY(!r.error);
        // A missing feed address drops the result; an empty one is still an address and keeps it.
        // Neither turns the reply into an error, nor does the status 404.
        QCOMPARE(names(r), (QStringList { QStringLiteral("Full"), QStringLiteral("Empty feed") }));
        const ITunesPodcast expected { 7, QStringLiteral("Full"), QStringLiteral("Host of Full"),
            QStringLiteral("https://f.example/rss"), QStringLiteral("https://a.example/600.jpg"), std::nullopt,
            QStringLiteral("Technology"), 120 };
        QCOMPARE(r.podcasts.first(), expected);
    }

    // Each damaged result comes after a good one, so the rows show that the good one is not
    // returned on its own. Optional values count too: a feed address or track count may be absent,
    // but not of the wrong type.
    void oneBadResultFailsTheWholeReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QJsonObject noArtist = show(2, QStringLiteral("B"));
        noArtist.remove(QStringLiteral("artistName"));
        QJsonObject textId = show(3, QStringLiteral("C"));
        textId.insert(QStringLiteral("collectionId"), QStringLiteral("3"));
        QJsonObject numberFeed = show(4, QStringLiteral("D"));
        numberFeed.insert(QStringLiteral("feedUrl"), 5);
        QJsonObject fractionCount = show(5, QStringLiteral("E"));
        fractionCount.insert(QStringLiteral("trackCount"), 1.5);
        QJsonObject nullName = show(6, QStringLiteral("F"));
        nullName.insert(QStringLiteral("collectionName"), QJsonValue::Null);
        const QJsonObject good = show(1, QStringLiteral("A"));
        QTest::newRow("missing artistName") << results({ good, noArtist });
        QTest::newRow("id as text") << results({ good, textId });
        QTest::newRow("feed as number") << results({ good, numberFeed });
        QTest::newRow("fractional count") << results({ good, fractionCount });
        QTest::newRow("null required name") << results({ good, nullName });
        QTest::newRow("result not an object") << results({ good, 42 });
        QTest::newRow("no results key") << QByteArray("{\"resultCount\":0}");
        QTest::newRow("html error page") << QByteArray("<html>Service Unavailable</html>");
    }

    void oneBadResultFailsTheWholeReply()
    {
        QFETCH(QByteArray, body);
        // Even with status 503 the error is one of decoding, because the body decides and the
        // status is not looked at.
        m_server->route(QStringLiteral("/lookup"), ScriptedReply::text(body, "application/json", 503));
        const DirectoryResult r = run([&](QObject *c, auto done) { ITunesService::lookup({ 1, 2 }, c, done); });
        QVERIFY(r.error);
        QCOMPARE(r.error->kind(), ITunesError::Kind::Decoding);
        QVERIFY(r.podcasts.isEmpty());
        QVERIFY(!r.error->description().isEmpty());
    }

    void lookupSendsIdsInOrder()
    {
        m_server->route(QStringLiteral("/lookup"), ScriptedReply::text(results({ show(7, QStringLiteral("Seven")) })));
        // An empty list of ids finishes without a request. The count of 0 is checked before the
        // next lookup adds to it.
        QVERIFY(run([&](QObject *c, auto done) { ITunesService::lookup({}, c, done); }).podcasts.isEmpty());
        QCOMPARE(m_server->requestCount(), 0);
        const DirectoryResult r = run([&](QObject *c, auto done) { ITunesService::lookup({ 12, 7 }, c, done); });
        QCOMPARE(names(r), QStringList { QStringLiteral("Seven") });
        // The ids go out as given, 12 before 7, joined by plain commas.
        QCOMPARE(m_server->requests().constFirst().target, QByteArray("/lookup?id=12,7&entity=podcast"));
    }

    void chartThenLookupInTwoRequests_data()
    {
        QTest::addColumn<std::optional<qint64>>("genre");
        QTest::addColumn<QString>("chartPath");
        QTest::newRow("all genres") << std::optional<qint64>() << "/us/rss/toppodcasts/limit=24/json";
        QTest::newRow("one genre") << std::optional<qint64>(1303) << "/us/rss/toppodcasts/limit=24/genre=1303/json";
    }

    void chartThenLookupInTwoRequests()
    {
        QFETCH(std::optional<qint64>, genre);
        QFETCH(QString, chartPath);
        // The chart repeats 30 on purpose, and the repeated id is passed on to the lookup
        // unchanged.
        m_server->route(chartPath,
            ScriptedReply::text(chart({ QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("30") })));
        // The lookup reply's order is the result's order.
        m_server->route(QStringLiteral("/lookup"),
            ScriptedReply::text(results({ show(10, QStringLiteral("Ten")), show(30, QStringLiteral("Thirty")),
                show(20, QStringLiteral("No feed"), std::nullopt) })));
        const DirectoryResult r
            = run([&](QObject *c, auto done) { ITunesService::top(QStringLiteral("us"), genre, 24, c, done); });
        QVERIFY(!r.error);
        // The chart starts with 30 but the lookup with 10, so Ten comes first. The podcast without
        // a feed is dropped here as in a search.
        QCOMPARE(names(r), (QStringList { QStringLiteral("Ten"), QStringLiteral("Thirty") }));
        const QList<RecordedRequest> requests = m_server->requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].path, chartPath);
        QCOMPARE(requests[1].target, QByteArray("/lookup?id=30,10,30&entity=podcast"));
    }

    // The expected number of requests shows where a chart stopped: 1 means after the chart and
    // before the lookup, 0 means before anything was sent.
    void chartsThatStopEarly_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("chartBody");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("fails");
        // This entry has an id, but without the attributes that would carry its number.
        const QByteArray noAttributes = "{\"feed\":{\"entry\":[{\"id\":{\"label\":\"x\"}}]}}";
        QTest::newRow("no entries") << "us" << QByteArray("{\"feed\":{}}") << 1 << false;
        QTest::newRow("entries without ids are skipped") << "us" << noAttributes << 1 << false;
        // Stricter than the row above: an entry with no id at all fails the chart, while an id
        // without attributes is skipped.
        QTest::newRow("entry without id fails") << "us" << QByteArray("{\"feed\":{\"entry\":[{}]}}") << 1 << true;
        QTest::newRow("no feed fails") << "us" << QByteArray("{}") << 1 << true;
        // Joined into the lookup's address unchecked, this id would add a value of its own, so the
        // chart fails first.
        QTest::newRow("chart id that is not digits") << "us" << chart({ QStringLiteral("1&entity=x") }) << 1 << true;
        // The region becomes part of the path, and "../" would lead out of it. The call fails with
        // no request made.
        QTest::newRow("region code that would change the path") << "us/../x" << QByteArray() << 0 << true;
    }

    void chartsThatStopEarly()
    {
        QFETCH(QString, country);
        QFETCH(QByteArray, chartBody);
        QFETCH(int, requests);
        QFETCH(bool, fails);
        m_server->route(QStringLiteral("/us/rss/toppodcasts/limit=24/json"), ScriptedReply::text(chartBody));
        const DirectoryResult r
            = run([&](QObject *c, auto done) { ITunesService::top(country, std::nullopt, 24, c, done); });
        QCOMPARE(r.error.has_value(), fails);
        QVERIFY(r.podcasts.isEmpty());
        QCOMPARE(m_server->requestCount(), requests);
    }

    void transportFailurePassesThrough()
    {
        ScriptedReply cut = ScriptedReply::text(results({ show(1, QStringLiteral("A")) }));
        // The body breaks off after the connection was made, and this has to be reported as a
        // transport failure, not as JSON that cannot be read.
        cut.dropAfter = 5;
        m_server->route(QStringLiteral("/search"), cut);
        const DirectoryResult r
            = run([&](QObject *c, auto done) { ITunesService::search(QStringLiteral("a"), 30, c, done); });
        QVERIFY(r.error);
        QCOMPARE(r.error->kind(), ITunesError::Kind::Transport);
    }

    void tables()
    {
        QCOMPARE(ITunesService::regions().size(), 6);
        QCOMPARE(ITunesService::regions().first(), (ITunesRegion { QStringLiteral("cn"), QStringLiteral("中国") }));
        QCOMPARE(ITunesService::regions().last().code, QStringLiteral("gb"));
        // The list depends on the region: 12 genres for jp, 11 for CN, and the English list for
        // us. Genre 1324 leads the list for jp and is fifth in the English one, so a position
        // means nothing across lists; the id does.
        QCOMPARE(ITunesService::genres(QStringLiteral("jp")).size(), 12);
        QCOMPARE(
            ITunesService::genres(QStringLiteral("jp")).first(), (ITunesGenre { 1324, QStringLiteral("社会与文化") }));
        QCOMPARE(ITunesService::genres(QStringLiteral("CN")).size(), 11);
        QCOMPARE(ITunesService::genres(QStringLiteral("us")), ITunesService::genresEN());
        QCOMPARE(ITunesService::genresEN().at(4), (ITunesGenre { 1324, QStringLiteral("Society & Culture") }));
    }
};

TUVO_TEST_MAIN(TestITunesService)
#include "tst_itunesservice.moc"
