/*
 * Pins the contents of the built-in AI canon, a fixed list of podcasts grouped into clusters, and
 * checks that scripts can read it. The first two tests read CuratedCanon::ai() directly, and the
 * last goes through a QML engine. The expected values are written out here, so an edit to the
 * canon's order, titles or ids has to be made in both places.
 */
#include "Models/CuratedCanon.h"
#include "TempDataDirs.h"

#include <QQmlEngine>
#include <QSet>
#include <QUrl>

class TestCuratedCanon : public QObject
{
    Q_OBJECT

private slots:
    void shape()
    {
        const CuratedCanon &canon = CuratedCanon::ai();
        QCOMPARE(canon.id, QStringLiteral("ai"));
        QCOMPARE(canon.updatedAt, QStringLiteral("2026-05-09"));
        QVERIFY(!canon.title.isEmpty() && !canon.description.isEmpty());
        const QList<std::pair<QString, QString>> clusters = {
            { QStringLiteral("zh-depth"), QStringLiteral("华语 · 深度访谈") },
            { QStringLiteral("zh-strategy"), QStringLiteral("华语 · 战略与评论") },
            { QStringLiteral("frontier"), QStringLiteral("Frontier research") },
            { QStringLiteral("applied"), QStringLiteral("For builders") },
            { QStringLiteral("business"), QStringLiteral("Builders & money") },
            { QStringLiteral("safety"), QStringLiteral("Safety, alignment & what could go wrong") },
            { QStringLiteral("news"), QStringLiteral("Daily & weekly news") },
            { QStringLiteral("horizon"), QStringLiteral("The wide angle") },
        };
        // Runs parallel to the list above, one count per cluster. The sum is 35, the number of ids
        // that allItunesIds() must return.
        const QList<int> counts = { 5, 5, 5, 3, 5, 4, 3, 5 };
        // Has to come before the loop, which indexes the canon with positions from the expected
        // list.
        QCOMPARE(canon.clusters.size(), clusters.size());
        for (qsizetype i = 0; i < clusters.size(); ++i) {
            const CuratedCluster &cluster = canon.clusters[i];
            QCOMPARE(cluster.id, clusters[i].first);
            QCOMPARE(cluster.title, clusters[i].second);
            QCOMPARE(cluster.shows.size(), counts[i]);
            QVERIFY(!cluster.blurb.isEmpty());
            for (const CuratedShow &show : cluster.shows) {
                // Strict parsing rejects a malformed address instead of repairing it, so a typing
                // error in a feed makes isValid() false.
                const QUrl feed(show.feedUrl, QUrl::StrictMode);
                QVERIFY2(
                    feed.isValid() && feed.scheme() == u"https" && !feed.host().isEmpty(), qPrintable(show.feedUrl));
                QVERIFY(show.itunesId > 0);
                QVERIFY(!show.title.isEmpty() && !show.host.isEmpty() && !show.why.isEmpty());
            }
        }
    }

    void allItunesIds()
    {
        const CuratedCanon &canon = CuratedCanon::ai();
        const QList<qint64> ids = canon.allItunesIds();
        QCOMPARE(ids.size(), 35);
        // A set drops repeats, so equal sizes mean that no show appears twice, even across
        // clusters.
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 35);
        QCOMPARE(ids.mid(0, 5), (QList<qint64> { 1634356920, 1700299886, 1613083252, 1729552193, 1564877433 }));
        QCOMPARE(ids.last(), canon.clusters.last().shows.last().itunesId);
        // The first seven clusters hold 30 shows, so position 30 starts the last cluster. Together
        // with the first five ids this fixes the order as cluster by cluster.
        QCOMPARE(ids.mid(30), (QList<qint64> { 1406534739, 135066958, 983795625, 733163012, 1460030305 }));
    }

    void viewsReadItThroughProperties()
    {
        QQmlEngine engine;
        engine.globalObject().setProperty(QStringLiteral("canon"), engine.toScriptValue(CuratedCanon::ai()));
        // A property that scripts cannot see reads as undefined, which would end up in the text or
        // raise an error value; either way the comparison fails.
        const QJSValue title
            = engine.evaluate(QStringLiteral("canon.clusters[2].shows[0].title + ' / ' + canon.updatedAt"));
        QCOMPARE(title.toString(), QStringLiteral("Dwarkesh Podcast / 2026-05-09"));
        QCOMPARE(engine.evaluate(QStringLiteral("canon.clusters[7].shows.length")).toInt(), 5);
    }
};

TUVO_TEST_MAIN(TestCuratedCanon)
#include "tst_curatedcanon.moc"
