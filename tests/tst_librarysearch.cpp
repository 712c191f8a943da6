/*
 * Runs the library search over a seeded in-memory world of shows, episodes, highlights and
 * transcript lines, and checks what comes back. Each test fills an AppStoreFixture, hands its
 * clock and context to a LibrarySearch, sets a query and reads the result lists by property name.
 * A first query is expected to act at once, while a later one must stand for settleMs on the
 * fixture's clock, so the tests move time by hand instead of waiting.
 */
#include "AppStoreFixture.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Screens/Discovery/LibrarySearch.h"
#include "Storage/ModelContext.h"

#include <QtTest>

namespace {

// Reads the property by name through Qt's property system, so one helper serves shows, episodes
// and highlights alike. A misspelt name does not fail to compile: it gives an empty string for
// each row.
QStringList fieldOf(RecordListModel *model, const char *field)
{
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i)
        out.append(model->get(i)->property(field).toString());
    return out;
}

// A small library: two shows, episodes with markup in their descriptions, a highlight, a transcript.
struct Library
{
    // "Craft" stands in one show's title and in the other's host, so a single query has to reach
    // both fields.
    explicit Library(AppStoreFixture &f)
    {
        Show *craft = f.addShow(QStringLiteral("show_craft"), QStringLiteral("Slow Craft"));
        craft->setHost(QStringLiteral("Mara Lind"));
        Show *field = f.addShow(QStringLiteral("show_field"), QStringLiteral("Deep Field"));
        field->setHost(QStringLiteral("Ilan the Craftsman"));
        const QDateTime day(QDate(2026, 4, 1), QTime(8, 0), Qt::UTC);
        craft->setAddedAt(day);
        field->setAddedAt(day.addDays(1));
        Episode *wood
            = f.addEpisode(craft, QStringLiteral("ep_wood"), 600, QStringLiteral("https://a.example/1.mp3"), day);
        wood->setTitle(QStringLiteral("Notes"));
        // The visible text "wood & tools" runs across a closing span, an entity and an opening
        // link. It can match only once the tags are dropped and &amp; is decoded.
        wood->setEpisodeDescription(QStringLiteral(
            "<p><span class=\"lead\">Working with wood</span> &amp; <a href=\"https://x\">tools</a></p>"));
        Episode *cafe = f.addEpisode(
            field, QStringLiteral("ep_cafe"), 600, QStringLiteral("https://a.example/2.mp3"), day.addDays(1));
        cafe->setTitle(QStringLiteral("Café talk"));
        // The spoken line has plain "cafe" where the episode title has "Café", which lets the rows
        // below tell the accent rule for lines from the one for titles.
        auto *line = new TranscriptLineModel(12, QStringLiteral("The cafe opened at dawn."), {}, 0);
        line->setEpisode(cafe);
        f.context->insert(line);
        // The quote holds a percent sign and an underscore, the two wildcards of SQL LIKE.
        auto *quote = new Highlight(QStringLiteral("hl_1"), 12, QStringLiteral("Give 100% of the wood_grain"), {}, day);
        quote->setEpisode(wood);
        f.context->insert(quote);
        QVERIFY2(f.context->save(), "seed");
    }
};

} // namespace

class TestLibrarySearch : public QObject
{
    Q_OBJECT

private slots:
    void matchesWhatTheUserReads_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shows");
        QTest::addColumn<QStringList>("episodes");
        QTest::addColumn<QStringList>("highlights");
        QTest::addColumn<int>("lines");

        // The spaces around the query are dropped and case is folded. "Craftsman" counts too, so a
        // match may be part of a word.
        QTest::newRow("title or host, case ignored")
            << "  CRAFT " << QStringList { "Deep Field", "Slow Craft" } << QStringList() << QStringList() << 0;
        QTest::newRow("description as shown")
            << "wood & tools" << QStringList() << QStringList { "Notes" } << QStringList() << 0;
        QTest::newRow("markup is not text") << "span" << QStringList() << QStringList() << QStringList() << 0;
        QTest::newRow("nor its attributes") << "href" << QStringList() << QStringList() << QStringList() << 0;
        // The title "Café talk" must stay out here, while the transcript line is found.
        QTest::newRow("accents count, except in lines")
            << "cafe" << QStringList() << QStringList() << QStringList() << 1;
        // Case folding has to cover É as well as ASCII letters, and the accented key still finds
        // the unaccented line.
        QTest::newRow("accented key") << "CAFÉ" << QStringList() << QStringList { "Café talk" } << QStringList() << 1;
        QTest::newRow("percent is a percent")
            << "100%" << QStringList() << QStringList() << QStringList { "hl_1" } << 0;
        // Read as a LIKE pattern, 1%0 would match the "100" in the highlight.
        QTest::newRow("percent is no wildcard") << "1%0" << QStringList() << QStringList() << QStringList() << 0;
        // Read as a pattern, o_d would match the "ood" in "wood".
        QTest::newRow("underscore is no wildcard") << "o_d" << QStringList() << QStringList() << QStringList() << 0;
        QTest::newRow("underscore is an underscore")
            << "d_g" << QStringList() << QStringList() << QStringList { "hl_1" } << 0;
        // Pasted into a statement, this text would end the string and make the condition true for
        // every row.
        QTest::newRow("a quote is a quote") << "' OR 1=1 --" << QStringList() << QStringList() << QStringList() << 0;
        // An empty key is contained in any text, so blank input needs its own rule: no results
        // rather than all.
        QTest::newRow("blank") << " \n " << QStringList() << QStringList() << QStringList() << 0;
    }

    void matchesWhatTheUserReads()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shows);
        QFETCH(QStringList, episodes);
        QFETCH(QStringList, highlights);
        QFETCH(int, lines);
        AppStoreFixture f(false);
        Library library(f);
        LibrarySearch search(&f.clock);
        search.setContext(f.context.get());
        search.setQuery(query);
        QCOMPARE(fieldOf(search.shows(), "title"), shows);
        QCOMPARE(fieldOf(search.episodes(), "title"), episodes);
        QCOMPARE(fieldOf(search.highlights(), "id"), highlights);
        QCOMPARE(search.lines()->rowCount(), lines);
        // The total adds up the four lists; for "CAFÉ" that is 0 + 1 + 0 + 1 = 2.
        QCOMPARE(search.total(), shows.size() + episodes.size() + highlights.size() + lines);
    }

    void listsAreLiveAndCapped()
    {
        AppStoreFixture f(false);
        Show *show = f.addShow(QStringLiteral("show_many"), QStringLiteral("Many"));
        const QDateTime day(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
        // One episode more than the cap of 40. Dates rise with i, so newest first puts Batch 40 on
        // top and leaves out Batch 0.
        for (int i = 0; i < 41; ++i)
            f.addEpisode(
                 show, QStringLiteral("ep_%1").arg(i), 600, QStringLiteral("https://a.example/x.mp3"), day.addDays(i))
                ->setTitle(QStringLiteral("Batch %1").arg(i));
        // One line more than the cap of 60. The first argument falls from 61 to 1 as the lines are
        // inserted, so finding t = 1 in the first row shows that the list is sorted by it and not
        // by insertion.
        for (int i = 0; i < 61; ++i) {
            auto *line = new TranscriptLineModel(61 - i, QStringLiteral("batch line"), {}, i);
            line->setEpisode(show->episodes().first());
            f.context->insert(line);
        }
        QVERIFY(f.context->save());
        LibrarySearch search(&f.clock);
        search.setContext(f.context.get());
        search.setQuery(QStringLiteral("batch"));
        QCOMPARE(search.episodes()->rowCount(), 40);
        QCOMPARE(fieldOf(search.episodes(), "title").first(), QStringLiteral("Batch 40"));
        QCOMPARE(search.lines()->rowCount(), 60);
        QCOMPARE(search.lines()->get(0)->property("t").toDouble(), 1.0);
        // The total counts the rows listed, 40 + 60, not the 102 matches. The show "Many" does not
        // contain the key.
        QCOMPARE(search.total(), 100);

        // A show stored while the page is open joins its list without a new search.
        f.addShow(QStringLiteral("show_batch"), QStringLiteral("Batch of Shows"));
        QCOMPARE(fieldOf(search.shows(), "title"), QStringList { "Batch of Shows" });
        QCOMPARE(search.total(), 101);
    }

    void aNewTextWaitsUntilItHasStood()
    {
        AppStoreFixture f(false);
        Library library(f);
        LibrarySearch search(&f.clock);
        search.setContext(f.context.get());
        search.setQuery(QStringLiteral("Craft"));
        QCOMPARE(search.key(), QStringLiteral("craft"));
        // "no" is replaced after 200 ms, and "notes" must then wait the full settleMs from its own
        // start. If the wait were not restarted, or settleMs were 200 or less, the key would
        // change before the check below.
        search.setQuery(QStringLiteral("no"));
        f.clock.advance(200);
        search.setQuery(QStringLiteral("notes"));
        f.clock.advance(LibrarySearch::settleMs - 1);
        QCOMPARE(search.key(), QStringLiteral("craft"));
        // Until the new key takes over, the results of the old one stay listed.
        QCOMPARE(search.shows()->rowCount(), 2);
        f.clock.advance(1);
        QCOMPARE(search.key(), QStringLiteral("notes"));
        QCOMPARE(fieldOf(search.episodes(), "title"), QStringList { "Notes" });
        QCOMPARE(search.shows()->rowCount(), 0);
    }

    void theFirstMatchIsMarkedAndTheTextEscaped()
    {
        const QColor accent(QStringLiteral("#d06a3a"));
        // Only the first match is marked, and it keeps the text's own capital W. The text's tags
        // come out as entities, so the only live markup is the added font and b.
        QCOMPARE(LibrarySearch::marked(QStringLiteral("<b>Wood</b> & wood"), QStringLiteral("wood"), accent),
            QStringLiteral("&lt;b&gt;<font color=\"#d06a3a\"><b>Wood</b></font>&lt;/b&gt; &amp; wood"));
        // An empty key gives escaped text with no mark around an empty match.
        QCOMPARE(LibrarySearch::marked(QStringLiteral("a <i>"), QString(), accent), QStringLiteral("a &lt;i&gt;"));
        // Marking respects accents, unlike the search in transcript lines.
        QCOMPARE(LibrarySearch::marked(QStringLiteral("café"), QStringLiteral("cafe"), accent), QStringLiteral("café"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below or
// the test will not link.
TUVO_TEST_MAIN(TestLibrarySearch)
#include "tst_librarysearch.moc"
