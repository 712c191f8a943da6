/*
 * Drives a TranscriptFollower with a fake player and a fake clock, and checks which transcript
 * line it marks and when it asks the list to scroll. The tests of the follower start from one
 * episode with lines at 0, 10, 20, 30 and 40 s, so a position is easily turned into a row: 12 s is
 * row 1. They set the position on the fake backend and then advance the clock, which lets the
 * player tick. A table at the end checks how many streamed lines count as one unbroken run.
 */
#include "AppStoreFixture.h"
#include "ListModels/TranscriptLinesModel.h"
#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"
#include "Playback/AudioPlayerStore.h"
#include "Screens/Episode/TranscriptFollower.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/StreamingLinesModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// The first field is taken from the time too, 3 s giving 30, so lines at different whole seconds
// get different values.
QList<TimedLine> linesAt(const QList<double> &times)
{
    QList<TimedLine> lines;
    for (double t : times)
        lines.append({ qint64(t * 10), t, QStringLiteral("line"), {} });
    return lines;
}

} // namespace

// The transcript list's following of playback against the fake player clock.
class TestTranscriptFollower : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppStoreFixture> m_fx;
    // Borrowed from the fixture and set anew by init(); nothing here deletes it.
    Episode *m_episode = nullptr;
    std::unique_ptr<TranscriptLinesModel> m_lines;
    std::unique_ptr<TranscriptFollower> m_follower;

    // One player tick at `seconds`.
    void tick(double seconds)
    {
        // The position has to be in place first, because advancing the clock is what makes the
        // player tick and pick it up.
        m_fx->backend->setPosition(seconds);
        m_fx->clock.advance(AudioPlayerStore::tickIntervalMs);
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<AppStoreFixture>();
        m_episode = m_fx->addEpisode(m_fx->addShow(QStringLiteral("show_a")), QStringLiteral("show_a_ep_1"), 600);
        qint64 index = 0;
        for (double t : { 30.0, 0.0, 10.0, 20.0, 40.0 }) { // stored out of order
            // The last argument counts in order of insertion, not of time: the line at 0 s gets 1,
            // yet the tests expect it in row 0. The rows therefore have to come out sorted by
            // time.
            auto *line = new TranscriptLineModel(t, QStringLiteral("at %1").arg(t), {}, index++);
            line->setEpisode(m_episode);
            m_fx->context->insert(line);
        }
        QVERIFY(m_fx->context->save());
        m_lines = std::make_unique<TranscriptLinesModel>();
        m_lines->setContext(m_fx->context.get());
        m_lines->setParentId(m_episode->id());
        m_follower = std::make_unique<TranscriptFollower>();
        m_follower->setStore(m_fx->store.get());
        m_follower->setEpisodeId(m_episode->id());
        m_follower->setLines(m_lines.get());
        m_follower->setActive(true);
    }
    void cleanup()
    {
        // The follower was given plain pointers to the lines and the store, and the lines one to
        // the context, so they go in the reverse order of their making.
        m_follower.reset();
        m_lines.reset();
        m_fx.reset();
    }

    void followsThePlayerAndScrollsWithRestraint()
    {
        QSignalSpy scrolls(m_follower.get(), &TranscriptFollower::scrollRequested);
        QCOMPARE(m_follower->activeIndex(), -1); // the player holds nothing
        m_fx->store->startPlaying(m_episode);
        m_fx->backend->land(0);
        QCOMPARE(m_follower->activeIndex(), 0); // the line at 0 s
        QCOMPARE(scrolls.size(), 1);
        // Gets past the 0.6 s that must lie between two scrolls; without it the tick at 12 s would
        // mark its line but not scroll.
        m_fx->clock.advance(1000);
        tick(12);
        QCOMPARE(m_follower->activeIndex(), 1);
        QCOMPARE(scrolls.size(), 2);
        tick(14); // same line: nothing
        QCOMPARE(scrolls.size(), 2);
        m_fx->clock.advance(1000);
        tick(21);
        QCOMPARE(scrolls.size(), 3);
        m_fx->backend->setPosition(31);
        m_fx->player->commitSeek(31); // a seek moves the line at once, but 0.6 s have not passed
        QCOMPARE(m_follower->activeIndex(), 3);
        QCOMPARE(scrolls.size(), 3);
        m_fx->clock.advance(1000); // the skipped change is not retried
        QCOMPARE(scrolls.size(), 3);
        tick(41);
        QCOMPARE(scrolls.size(), 4);
        QCOMPARE(scrolls.last().at(0).toInt(), 4);

        // A wheel anywhere pauses following for 5 s.
        QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        // A bare object with no tie to the follower is enough as the target, so the wheel has to
        // be noticed for the whole application.
        QObject anywhere;
        m_fx->clock.advance(1000);
        QCoreApplication::sendEvent(&anywhere, &wheel);
        tick(12);
        QCOMPARE(m_follower->activeIndex(), 1);
        QCOMPARE(scrolls.size(), 4);
        m_fx->clock.advance(5000);
        tick(21); // a line never scrolled to since: scrolls
        QCOMPARE(scrolls.size(), 5);

        // Leaving the tab stops watching the wheel.
        m_follower->setActive(false);
        // Had this wheel been seen, its pause of 5 s would outlast the 1 s below and the count
        // would stay at 5.
        QCoreApplication::sendEvent(&anywhere, &wheel);
        m_follower->setActive(true);
        m_fx->clock.advance(1000);
        tick(31);
        QCOMPARE(scrolls.size(), 6);
    }

    // Started at its saved position, the episode marks and scrolls to the line of that position, not to
    // the line of the time the player held before.
    void startsAtTheLineOfTheSavedPosition()
    {
        QSignalSpy scrolls(m_follower.get(), &TranscriptFollower::scrollRequested);
        m_episode->setPosition(25);
        m_fx->store->startPlaying(m_episode);
        QTRY_COMPARE(m_follower->activeIndex(), 2); // the line at 20 s
        QCOMPARE(scrolls.size(), 1);
        QCOMPARE(scrolls.first().at(0).toInt(), 2);
    }

    void anotherEpisodeMarksNothing()
    {
        Episode *other = m_fx->addEpisode(m_fx->addShow(QStringLiteral("show_b")), QStringLiteral("show_b_ep_1"));
        m_fx->store->startPlaying(m_episode);
        m_fx->backend->land(0);
        tick(12);
        QCOMPARE(m_follower->activeIndex(), 1);
        m_fx->store->startPlaying(other);
        QCOMPARE(m_follower->activeIndex(), -1);
        m_fx->backend->land(0);
        // The first episode has a line at 30 s, so -1 shows that the episode is compared and not
        // just the time.
        tick(30);
        QCOMPARE(m_follower->activeIndex(), -1);
    }

    void contiguousPrefix_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<int>("shown");
        // The steps are 7, 20, 10 and 30 s; the last is too wide, so the count stops at 4, before
        // the line at 70 s.
        QTest::newRow("a gap of 30 s holds the rest back") << QList<double> { 3, 10, 30, 40, 70 } << 4;
        QTest::newRow("a step of exactly 22 s") << QList<double> { 0, 22 } << 2;
        // The start has a limit of its own: 45 s is let through and 46 s is not, and then the
        // close second line does not count either.
        QTest::newRow("first line after 45 s") << QList<double> { 46, 50 } << 0;
        QTest::newRow("first line at 45 s") << QList<double> { 45 } << 1;
        QTest::newRow("nothing") << QList<double> {} << 0;
    }
    void contiguousPrefix()
    {
        QFETCH(QList<double>, times);
        QFETCH(int, shown);
        QCOMPARE(StreamingLinesModel::contiguousPrefix(linesAt(times), StreamingLinesModel::kMaxGap), qsizetype(shown));
    }
};

TUVO_TEST_MAIN(TestTranscriptFollower)
#include "tst_transcriptfollower.moc"
