/*
 * Checks which transcript line counts as spoken at a given playback time. The plain rule is tested
 * on TimedLine::spokenAt with bare lists of start times; the rest drives ActiveLineLookup with an
 * episode and a time, in either order. Those tests store their lines through the fixture's context
 * and save. Where the lookup has to notice a change made while it is in use, the event loop must
 * turn once before the result is read. The changes covered are a late line, a replaced transcript,
 * another episode and a deleted show.
 */
#include "EpisodeFixture.h"
#include "Models/TranscriptLineModel.h"
#include "Screens/Player/ActiveLineLookup.h"
#include "TempDataDirs.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

namespace {

struct LinesFixture : EpisodeFixture
{
    LinesFixture() : EpisodeFixture(QStringLiteral("https://audio.example/e.mp3")) { }

    // As a transcription stores its result: the old transcript goes, the new one comes, in one save.
    // Each entry is "t text" or "t speaker|text".
    void transcribe(const QStringList &lines, const QDateTime &at)
    {
        for (TranscriptLineModel *line : episode->transcriptLines())
            ctx->remove(line);
        // The index is the place in the list and not the order in time, so a test can store lines
        // out of order and see what breaks a tie.
        for (qsizetype i = 0; i < lines.size(); ++i)
            insertLine(lines[i], i);
        episode->setTranscribed(true);
        episode->setTranscribedAt(at);
        ctx->save();
    }

    void insertLine(const QString &entry, qsizetype index)
    {
        // Field 1 onwards keeps all later spaces: "10 Host|Welcome back" gives the time 10 and the
        // rest "Host|Welcome back".
        const QString rest = entry.section(QLatin1Char(' '), 1);
        // Without a bar indexOf gives -1, so mid(bar + 1) below is mid(0) and the whole rest
        // becomes the text.
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        // No bar: no speaker at all; a bar first: a speaker whose label is empty.
        const QString speaker = bar < 0 ? QString() : QString(QLatin1String("")) + rest.left(bar);
        auto *line = new TranscriptLineModel(
            entry.section(QLatin1Char(' '), 0, 0).toDouble(), rest.mid(bar + 1), speaker, index);
        line->setEpisode(episode);
        ctx->insert(line);
    }

    // The sorted transcript notifies once per batch, after the current turn of the event loop.
    static void settle() { QCoreApplication::processEvents(); }
};

// The size of the list before each append serves as both index and text, so the lines are numbered
// 0, 1, 2 in the order given.
QList<TimedLine> timed(const QList<double> &starts)
{
    QList<TimedLine> lines;
    for (double t : starts)
        lines.append({ lines.size(), t, QString::number(lines.size()), {} });
    return lines;
}

} // namespace

class TestActiveLine : public QObject
{
    Q_OBJECT

private slots:
    // The expected index is that of the last line whose start is not later than the time, or -1
    // when there is none. For starts 2, 5, 5, 5, 9 at time 5 that is 3. NaN is not ordered against
    // any start, so it must give -1 even though a line starts at 0.
    void spokenAt_data()
    {
        QTest::addColumn<QList<double>>("starts");
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("index");
        QTest::newRow("no lines") << QList<double> {} << 5.0 << -1;
        QTest::newRow("before the first start") << QList<double> { 2, 5 } << 1.9 << -1;
        QTest::newRow("exactly at a start") << QList<double> { 2, 5, 9 } << 5.0 << 1;
        QTest::newRow("between two starts") << QList<double> { 2, 5, 9 } << 8.9 << 1;
        QTest::newRow("after the last start") << QList<double> { 2, 5, 9 } << 3600.0 << 2;
        QTest::newRow("equal starts: the last of them") << QList<double> { 2, 5, 5, 5, 9 } << 5.0 << 3;
        QTest::newRow("not a number") << QList<double> { 0, 5 } << std::numeric_limits<double>::quiet_NaN() << -1;
    }

    void spokenAt()
    {
        QFETCH(QList<double>, starts);
        QFETCH(double, time);
        QFETCH(int, index);
        QCOMPARE(TimedLine::spokenAt(timed(starts), time), qsizetype(index));
    }

    void followsTimeAndTellsSpeakersApart()
    {
        LinesFixture f;
        // Stored out of order, with two lines that start together.
        f.transcribe({ QStringLiteral("10 Host|Welcome back"), QStringLiteral("0 Intro music"),
                         QStringLiteral("20 |Nameless speaker"), QStringLiteral("20 Said second") },
            QDateTime(QDate(2026, 5, 2), QTime(8, 0), Qt::UTC));
        f.settle();
        ActiveLineLookup lookup;
        // Set before the episode, so the lookup must use a time it already holds when the lines
        // arrive. -1 lies before the first start at 0, hence no active line.
        lookup.setTime(-1);
        lookup.setEpisode(f.episode);
        QCOMPARE(lookup.lineCount(), 4);
        QVERIFY(!lookup.active());

        lookup.setTime(0);
        QCOMPARE(lookup.text(), QStringLiteral("Intro music"));
        QVERIFY(!lookup.hasSpeaker());
        lookup.setTime(12.5);
        QCOMPARE(lookup.text(), QStringLiteral("Welcome back"));
        QCOMPARE(lookup.speaker(), QStringLiteral("Host"));
        QVERIFY(lookup.hasSpeaker());
        // Of two lines that start together the one stored later wins.
        lookup.setTime(20);
        QCOMPARE(lookup.text(), QStringLiteral("Said second"));
        QCOMPARE(lookup.start(), 20.0);

        // Ticks within one line change nothing; a seek back before the first line clears it.
        QSignalSpy changed(&lookup, &ActiveLineLookup::lineChanged);
        // 25 is still past the last start at 20, so the active line stays the same and no signal
        // may come.
        lookup.setTime(25);
        QCOMPARE(changed.count(), 0);
        lookup.setTime(-0.5);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!lookup.active());
        QVERIFY(lookup.text().isEmpty());
    }

    // QCOMPARE treats a null and an empty string as equal, so the speaker text alone could not
    // tell the two cases apart; hasSpeaker() has to.
    void emptyButPresentSpeakerIsASpeaker()
    {
        LinesFixture f;
        f.transcribe({ QStringLiteral("0 |Nameless") }, QDateTime(QDate(2026, 5, 2), QTime(8, 0), Qt::UTC));
        ActiveLineLookup lookup;
        lookup.setEpisode(f.episode);
        QVERIFY(lookup.hasSpeaker());
        QCOMPARE(lookup.speaker(), QString());
    }

    void linesAddedToThePlayingEpisodeCount()
    {
        LinesFixture f;
        ActiveLineLookup lookup;
        lookup.setEpisode(f.episode);
        // The time is set while the episode has no lines. The line starting at 25 must become
        // active when it arrives, without another setTime.
        lookup.setTime(30);
        QCOMPARE(lookup.lineCount(), 0);
        f.insertLine(QStringLiteral("25 Late line"), 0);
        f.ctx->save();
        f.settle();
        QCOMPARE(lookup.lineCount(), 1);
        QCOMPARE(lookup.text(), QStringLiteral("Late line"));
    }

    void aTranscriptStoredAgainWithAsManyLinesIsShown()
    {
        LinesFixture f;
        f.transcribe({ QStringLiteral("0 Old first"), QStringLiteral("10 Old second") },
            QDateTime(QDate(2026, 5, 2), QTime(8, 0), Qt::UTC));
        f.settle();
        ActiveLineLookup lookup;
        lookup.setEpisode(f.episode);
        lookup.setTime(12);
        QCOMPARE(lookup.text(), QStringLiteral("Old second"));

        // The same number of lines at other times: the old records are deleted and freed.
        f.transcribe({ QStringLiteral("0 New first"), QStringLiteral("15 New second") },
            QDateTime(QDate(2026, 5, 3), QTime(8, 0), Qt::UTC));
        // Carries out pending deleteLater calls now, so that the lookup is read after the old
        // records are gone and not while they still linger.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.settle();
        QCOMPARE(lookup.lineCount(), 2);
        // The time is still 12. The old second line started at 10, the new one starts at 15, so
        // the active line falls back to the first without a seek.
        QCOMPARE(lookup.text(), QStringLiteral("New first"));
        lookup.setTime(15);
        QCOMPARE(lookup.text(), QStringLiteral("New second"));
    }

    void anotherEpisodeOrNone()
    {
        LinesFixture f;
        f.transcribe({ QStringLiteral("0 Only line") }, QDateTime(QDate(2026, 5, 2), QTime(8, 0), Qt::UTC));
        // This episode belongs to the same show but gets no lines, so switching to it must clear
        // the lookup, and switching back must find the line again at the unchanged time of 3.
        auto *other = new Episode(QStringLiteral("show_t_ep_2"), QStringLiteral("g2"), QStringLiteral("Other"),
            QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC), 60, QStringLiteral("https://audio.example/o.mp3"));
        other->setShow(f.show);
        f.ctx->insert(other);
        f.ctx->save();

        ActiveLineLookup lookup;
        lookup.setEpisode(f.episode);
        lookup.setTime(3);
        QVERIFY(lookup.active());
        lookup.setEpisode(other);
        QCOMPARE(lookup.lineCount(), 0);
        QVERIFY(!lookup.active());
        lookup.setEpisode(f.episode);
        QCOMPARE(lookup.text(), QStringLiteral("Only line"));

        // The lookup still has the episode set when its show is deleted. It must let go of the
        // lines by itself, as no setEpisode call follows.
        f.deleteShow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.settle();
        QVERIFY(!lookup.active());
        QCOMPARE(lookup.lineCount(), 0);
    }
};

TUVO_TEST_MAIN(TestActiveLine)
#include "tst_activeline.moc"
