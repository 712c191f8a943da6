/*
 * Checks the arithmetic behind a player's scrubber: where a release on the track lands in time,
 * which chapters get dots, what a hover shows and where its tooltip sits. Each test sets width,
 * duration and chapters on a fresh ChapterScrubberModel and reads the results back, mostly from
 * tables of rows. Where highlights matter, they are saved as real records through AppStoreFixture
 * and then handed to the model. Sizes are chosen so that points convert to seconds easily, often
 * one to one.
 */
#include "AppStoreFixture.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Screens/Player/ChapterScrubberModel.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// "100 101" or "0:Intro 1:Welcome": chapter starts, each with an optional title.
QList<Chapter> chaptersOf(const QString &text)
{
    QList<Chapter> list;
    // The list keeps the order of the text, which the rows for ties and for sorting depend on.
    // Titles cannot hold a space, and an entry without a colon gets an empty title.
    for (const QString &entry : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append({ entry.section(QLatin1Char(':'), 0, 0).toDouble(), entry.section(QLatin1Char(':'), 1) });
    return list;
}

} // namespace

class TestChapterScrubber : public QObject
{
    Q_OBJECT

private slots:
    void commitTime_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("chapters");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("committed");
        // Track 600 wide throughout: 3600 s puts 6 s on every point.
        QTest::newRow("no chapters: proportional") << 3600.0 << "" << 150.0 << 900.0;
        // The pointer may leave the track during a drag, so x is held to 0..600 before it becomes
        // a time.
        QTest::newRow("past the right end clamps") << 3600.0 << "" << 640.0 << 3600.0;
        QTest::newRow("left of the track clamps") << 3600.0 << "" << -5.0 << 0.0;
        // 16.8 points are 100.8 s: 0.2 s from the second chapter and 0.8 s from the first, so
        // taking the first chapter within reach would be wrong.
        QTest::newRow("snaps to the nearer of two close chapters") << 3600.0 << "100 101" << 16.8 << 101.0;
        // The chapter at 900 s sits at 150 points, so 162 is exactly 12 away; the reach includes
        // its end.
        QTest::newRow("12 points away snaps") << 3600.0 << "900" << 162.0 << 900.0;
        // Out of reach, the plain position counts: 162.5 * 6 = 975.
        QTest::newRow("12.5 points away does not") << 3600.0 << "900" << 162.5 << 975.0;
        // Both chapters lie within a point of x, yet the result is 0.1 * 6 = 0.6. The chapter at
        // exactly 1 s is left out too.
        QTest::newRow("chapters in the first second are never snapped to") << 3600.0 << "0 1" << 0.1 << 0.6;
        // The chapter sits at about 608.3 points, 8.3 from the end of the track. The snapped time
        // is not clamped to the duration.
        QTest::newRow("a chapter past the end still snaps") << 3600.0 << "3650" << 600.0 << 3650.0;
        // Earlier means earlier in the list, not in time. The chapters sit at 93.75 and 75 points,
        // both 9.375 from x, and the numbers are exact in binary, so rounding cannot break the
        // tie.
        QTest::newRow("equal distance: the earlier chapter") << 3600.0 << "562.5 450" << 84.375 << 562.5;
        QTest::newRow("no duration commits the start") << 0.0 << "100" << 300.0 << 0.0;
        QTest::newRow("negative duration commits the start") << -1.0 << "" << 300.0 << 0.0;
    }

    void commitTime()
    {
        QFETCH(double, duration);
        QFETCH(QString, chapters);
        QFETCH(double, x);
        QFETCH(double, committed);
        ChapterScrubberModel scrubber;
        scrubber.setWidth(600);
        scrubber.setDuration(duration);
        scrubber.setChapters(chaptersOf(chapters));
        // QCOMPARE allows doubles a small relative error, but next to zero that allows nothing:
        // rows that expect 0.0 need exactly that.
        QCOMPARE(scrubber.commitTime(x), committed);
    }

    void noWidthCommitsTheStart()
    {
        // The width is never set, as before a view has been laid out; both calls must give 0
        // rather than divide by it.
        ChapterScrubberModel scrubber;
        scrubber.setDuration(3600);
        QCOMPARE(scrubber.commitTime(10), 0.0);
        QCOMPARE(scrubber.ratioAt(10), 0.0);
    }

    void dots_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("chapters");
        QTest::addColumn<QList<double>>("dots");
        // The list of dots is compared with plain ==, without tolerance, so the expected value is
        // written as the same product instead of a rounded 16.67.
        QTest::newRow("the second of two close chapters gets none")
            << 600.0 << 3600.0 << "100 101" << QList<double> { 600 * (100 / 3600.0) };
        // One second on every point from here on.
        QTest::newRow("8 points apart both get one") << 1024.0 << 1024.0 << "100 108" << QList<double> { 100, 108 };
        // Dots need at least 8 points between them; the row above has exactly 8 and keeps both.
        QTest::newRow("7.5 points apart only the first") << 1024.0 << 1024.0 << "100 107.5" << QList<double> { 100 };
        // The gap is measured from the last dot kept, not from the last chapter: 105 is dropped,
        // and 110 is 10 points from 100.
        QTest::newRow("clustered against the last one kept")
            << 1024.0 << 1024.0 << "100 105 110" << QList<double> { 100, 110 };
        QTest::newRow("the first second gets no dot") << 1024.0 << 1024.0 << "0 1 100" << QList<double> { 100 };
        // Dots come out sorted although the chapters are not, so the gap rule works on neighbours
        // in time.
        QTest::newRow("placed by time") << 1024.0 << 1024.0 << "200 100" << QList<double> { 100, 200 };
        // As with snapping, a chapter beyond the duration is neither dropped nor moved to the
        // edge.
        QTest::newRow("past the end: past the right end") << 1024.0 << 1024.0 << "1070" << QList<double> { 1070 };
        QTest::newRow("no duration, no dots") << 1024.0 << 0.0 << "100" << QList<double> {};
    }

    void dots()
    {
        QFETCH(double, width);
        QFETCH(double, duration);
        QFETCH(QString, chapters);
        QFETCH(QList<double>, dots);
        ChapterScrubberModel scrubber;
        scrubber.setWidth(width);
        scrubber.setDuration(duration);
        scrubber.setChapters(chaptersOf(chapters));
        QCOMPARE(scrubber.dots(), dots);
    }

    void dotsFollowTheWidth()
    {
        ChapterScrubberModel scrubber;
        scrubber.setDuration(3600);
        scrubber.setChapters(chaptersOf(QStringLiteral("900 1125")));
        // 900 and 1125 of 3600 s are 0.25 and 0.3125 of the track, so at 200 points they fall on
        // 50 and 62.5.
        scrubber.setWidth(200); // 12.5 points apart
        QCOMPARE(scrubber.dots(), (QList<double> { 50, 62.5 }));
        // Attached only now, so the setters above do not count.
        QSignalSpy changed(&scrubber, &ChapterScrubberModel::dotsChanged);
        // The second chapter falls on 31.25, too close to the dot at 25. The dots must be worked
        // out again on each new width, not only on new chapters.
        scrubber.setWidth(100); // 6.25 points apart: one dot
        QCOMPARE(scrubber.dots(), QList<double> { 25 });
        QCOMPARE(changed.count(), 1);
    }

    void hover_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("chapters");
        QTest::addColumn<QList<double>>("highlights"); // times; each quote is "q" and its time
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("chapter"); // empty: none
        QTest::addColumn<QString>("quote"); // empty: none
        QTest::newRow("the chapter playing there")
            << 3600.0 << "0:Intro 600:Main" << QList<double> {} << 0.5 << 1800.0 << "Main"
            << "";
        // Leaving out the first second applies to dots and snapping only; for naming, the chapter
        // at 0 counts.
        QTest::newRow("a chapter in the first second still names the start")
            << 1.0 << "0:Intro 1:Welcome" << QList<double> {} << 0.5 << 0.5 << "Intro"
            << "";
        QTest::newRow("before the first chapter")
            << 3600.0 << "600:Main 1200:End" << QList<double> {} << 0.1 << 360.0 << ""
            << "";
        // Without a duration the ratio means nothing, so 0.7 gives time 0, and the chapter that
        // starts there is still named.
        QTest::newRow("no duration: time 0 with the chapter at 0")
            << 0.0 << "0:Intro 600:Main" << QList<double> {} << 0.7 << 0.0 << "Intro"
            << "";
        // 52 is saved before 48, so the order of saving does not settle the tie.
        QTest::newRow("two highlights 2 s around: the earlier")
            << 100.0 << "0:Intro" << QList<double> { 52, 48 } << 0.5 << 50.0 << "Intro"
            << "q48";
        // The reach of 3 s includes its end; the next row is just outside it.
        QTest::newRow("a highlight 3 s away is shown") << 100.0 << "" << QList<double> { 53 } << 0.5 << 50.0 << ""
                                                       << "q53";
        QTest::newRow("one 3.01 s away is not") << 100.0 << "" << QList<double> { 53.01 } << 0.5 << 50.0 << ""
                                                << "";
    }

    void hover()
    {
        QFETCH(double, duration);
        QFETCH(QString, chapters);
        QFETCH(QList<double>, highlights);
        QFETCH(double, ratio);
        QFETCH(double, time);
        QFETCH(QString, chapter);
        QFETCH(QString, quote);

        AppStoreFixture f;
        Episode *episode = f.addEpisode(f.addShow(QStringLiteral("show_s")), QStringLiteral("E"));
        // QString::number() writes 48.0 as "48" and 53.01 as "53.01", which gives the quotes the
        // rows expect.
        for (double at : highlights)
            f.store->saveHighlight(episode, at, QStringLiteral("q") + QString::number(at));

        ChapterScrubberModel scrubber;
        scrubber.setWidth(600);
        scrubber.setDuration(duration);
        scrubber.setChapters(chaptersOf(chapters));
        // The list is handed over only after the highlights are saved, since the model is not told
        // about later ones here.
        scrubber.setHighlights(episode->highlights());
        const ScrubberHover hover = scrubber.hoverAt(ratio);
        QCOMPARE(hover.time, time);
        // An empty title in the row means that no chapter is expected, so a row cannot describe an
        // untitled chapter.
        QCOMPARE(hover.hasChapter, !chapter.isEmpty());
        QCOMPARE(hover.chapterTitle, chapter);
        QCOMPARE(hover.hasHighlight, !quote.isEmpty());
        QCOMPARE(hover.quote, quote);
    }

    void highlightsAreCopiedAndOutliveTheirRecords()
    {
        AppStoreFixture f;
        Episode *episode = f.addEpisode(f.addShow(QStringLiteral("show_s")), QStringLiteral("E"));
        f.store->saveHighlight(episode, 50, QStringLiteral("kept"));
        ChapterScrubberModel scrubber;
        scrubber.setDuration(100);
        scrubber.setHighlights(episode->highlights());
        // setHighlights() is deliberately not called again: the model must cope with a record that
        // vanishes between two updates.
        f.context->remove(episode->highlights().first());
        f.context->save();
        // A later save frees the removed record.
        f.store->saveHighlight(f.addEpisode(f.context->fetchById<Show>(QStringLiteral("show_s")), QStringLiteral("O")),
            1, QStringLiteral("other"));
        // No event loop runs between these lines, so objects waiting for deleteLater() are
        // destroyed only by this call. Without it the record could still be alive and the test
        // would prove nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(scrubber.highlights().isEmpty());
        QCOMPARE(scrubber.hoverAt(0.5).quote, QStringLiteral("kept")); // until the view hands the new list
    }

    void placement_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("trackWidth");
        QTest::addColumn<double>("tooltipWidth");
        QTest::addColumn<double>("center");
        // The result is the tooltip's centre: ratio * trackWidth, kept half a tooltip away from
        // both ends.
        QTest::newRow("follows the pointer") << 0.5 << 600.0 << 200.0 << 300.0;
        // 600 - 200 / 2 = 500, so the right edge of the tooltip meets the end of the track.
        QTest::newRow("stays inside the right end") << 1.0 << 600.0 << 200.0 << 500.0;
        QTest::newRow("stays inside the left end") << 0.0 << 600.0 << 80.0 << 40.0;
        // The limits cross here: the left one is 200 / 2 = 100, the right one 100 - 100 = 0. The
        // left one has to win, and the tooltip runs over the right end. std::clamp() is undefined
        // for crossed limits.
        QTest::newRow("narrow track: starts at the left end") << 0.9 << 100.0 << 200.0 << 100.0;
    }

    void placement()
    {
        QFETCH(double, ratio);
        QFETCH(double, trackWidth);
        QFETCH(double, tooltipWidth);
        QFETCH(double, center);
        QCOMPARE(ChapterScrubberModel::tooltipCenter(ratio, trackWidth, tooltipWidth), center);
    }

    void progressAndKnob()
    {
        ChapterScrubberModel scrubber;
        scrubber.setWidth(600);
        scrubber.setDuration(1800);
        QCOMPARE(scrubber.progress(900), 0.5);
        QCOMPARE(scrubber.progress(2000), 1.0);
        QCOMPARE(scrubber.progress(-5), 0.0);
        // NaN compares false with everything, so it can slip through an ordinary clamp and needs
        // its own care.
        QCOMPARE(scrubber.progress(std::numeric_limits<double>::quiet_NaN()), 0.0);
        // knobX() takes a ratio, not a time. At the ends it stays 6 points inside the track: 6 and
        // 600 - 6 = 594.
        QCOMPARE(scrubber.knobX(0), 6.0);
        QCOMPARE(scrubber.knobX(0.5), 300.0);
        QCOMPARE(scrubber.knobX(1), 594.0);
        // The position is still 900, but with no length there is nothing to divide by, so progress
        // falls back to 0.
        scrubber.setDuration(0);
        QCOMPARE(scrubber.progress(900), 0.0);
    }

    void playedDots()
    {
        ChapterScrubberModel scrubber;
        scrubber.setWidth(600);
        // Width and duration are equal, so a dot's position and its chapter's time are the same
        // number.
        scrubber.setDuration(600);
        // The chapter at 0 gets no dot and so never counts as played; the highest count is 3.
        scrubber.setChapters(chaptersOf("0 100 300 500"));
        QCOMPARE(scrubber.dots(), (QList<double> { 100, 300, 500 }));
        // A dot counts as played once the played part reaches it.
        QCOMPARE(scrubber.playedDots(0), 0);
        QCOMPARE(scrubber.playedDots(99.9), 0);
        QCOMPARE(scrubber.playedDots(100), 1);
        QCOMPARE(scrubber.playedDots(499), 2);
        QCOMPARE(scrubber.playedDots(600), 3);
    }
};

// The test class is defined in a source file, so the output of moc has to be included after it.
TUVO_TEST_MAIN(TestChapterScrubber)
#include "tst_chapterscrubber.moc"
