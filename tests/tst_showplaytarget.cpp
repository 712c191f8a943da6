/*
 * Checks which episode of a show ShowPlayTarget offers to play, in which mode, and how much of it
 * remains. Table rows describe episodes as short strings, ShowFixture turns them into stored
 * episodes, and the expected target is an index into that list. The last test keeps one target
 * object alive while playback, saving, a new episode and an unsubscribe change the show beneath
 * it.
 */
#include "AppStoreFixture.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Screens/Home/ShowPlayTarget.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

namespace {

// Days of one month at a fixed hour, so equal numbers give exactly equal dates and a larger number
// is later. The number must be a valid day of April, 1 to 30.
QDateTime day(int n)
{
    return QDateTime(QDate(2026, 4, n), QTime(8, 0), Qt::UTC);
}

// One show's episodes in the order the show holds them: "pubDay[/lastPlayedDay[/played]]", as in
// "12/3/0.5"; 0 for lastPlayedDay leaves it unset.
struct ShowFixture : AppStoreFixture
{
    // "3/5/0.5" is published on day 3, last played on day 5 and half heard. Missing parts read as
    // 0 through value(), so "9" is an episode never played. Episodes are appended in the order of
    // the specs, which keeps a spec's index equal to its index in episodes.
    explicit ShowFixture(const QStringList &specs)
    {
        show = addShow(QStringLiteral("show_target"));
        for (const QString &spec : specs) {
            const QStringList parts = spec.split(QLatin1Char('/'));
            Episode *episode = addEpisode(show, QString::number(episodes.size()), 3600,
                QStringLiteral("https://audio.example/ep.mp3"), day(parts[0].toInt()));
            if (parts.value(1).toInt() > 0)
                episode->setLastPlayedAt(day(parts[1].toInt()));
            episode->setPlayed(parts.value(2, QStringLiteral("0")).toDouble());
            episodes.append(episode);
        }
        context->save();
    }
    Show *show = nullptr;
    QList<Episode *> episodes;
};

} // namespace

class TestShowPlayTarget : public QObject
{
    Q_OBJECT

private slots:
    void target_data()
    {
        QTest::addColumn<QStringList>("episodes");
        QTest::addColumn<int>("target"); // -1: none
        QTest::addColumn<int>("mode");
        // The mode of this row is a filler: target() doesn't check the mode when no target is
        // expected.
        QTest::newRow("no episodes") << QStringList {} << -1 << 0;
        QTest::newRow("never played: the newest") << QStringList { "3", "9", "5" } << 1 << int(ShowPlayTarget::Latest);
        QTest::newRow("never played, equal dates: the first met")
            << QStringList { "3", "9", "9" } << 1 << int(ShowPlayTarget::Latest);
        // One play date is enough to turn the choice from publication to last play: day 5 beats
        // day 4, and the unplayed episode from day 9 is passed over although it is the newest.
        QTest::newRow("the latest played, not the newest")
            << QStringList { "9", "3/5/0.5", "5/4/0.2" } << 1 << int(ShowPlayTarget::Resume);
        QTest::newRow("equal play dates: the first met")
            << QStringList { "9", "3/5/0.5", "5/5/0.2" } << 1 << int(ShowPlayTarget::Resume);
        // This row and the next mark the boundary: from 0.99 heard the episode counts as finished.
        QTest::newRow("0.99 heard: replay") << QStringList { "9", "3/5/0.99" } << 1 << int(ShowPlayTarget::Replay);
        QTest::newRow("0.989 heard: resume") << QStringList { "9", "3/5/0.989" } << 1 << int(ShowPlayTarget::Resume);
        // The play date decides, not the share heard, so an episode started but still at 0 is
        // resumed.
        QTest::newRow("played once, nothing heard: resume")
            << QStringList { "9", "3/5/0" } << 1 << int(ShowPlayTarget::Resume);
    }
    void target()
    {
        QFETCH(QStringList, episodes);
        QFETCH(int, target);
        QFETCH(int, mode);
        ShowFixture fx(episodes);
        ShowPlayTarget play;
        play.setShow(fx.show);
        QCOMPARE(play.episode(), target < 0 ? nullptr : fx.episodes[target]);
        if (target >= 0)
            QCOMPARE(int(play.mode()), mode);
    }

    void remaining_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("played");
        QTest::addColumn<double>("remaining");
        // The result is the duration times the unheard share: 3600 × 0.75 = 2700. For 600 at 1.5
        // that would be -300, which is raised to 0, and a duration that isn't a number also gives
        // 0.
        QTest::newRow("a quarter heard") << 3600.0 << 0.25 << 2700.0;
        QTest::newRow("no duration") << 0.0 << 0.5 << 0.0;
        QTest::newRow("more than all heard") << 600.0 << 1.5 << 0.0;
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << 0.5 << 0.0;
    }
    void remaining()
    {
        QFETCH(double, duration);
        QFETCH(double, played);
        QFETCH(double, remaining);
        Episode episode;
        episode.setDuration(duration);
        episode.setPlayed(played);
        QCOMPARE(ShowPlayTarget::remainingOf(&episode), remaining);
    }

    void followsPlayingAndTheShowGoing()
    {
        ShowFixture fx({ "3", "9" });
        ShowPlayTarget play;
        play.setShow(fx.show);
        // Connected after setShow(), so the first choice of target isn't among the reports.
        QSignalSpy changed(&play, &ShowPlayTarget::targetChanged);
        QCOMPARE(play.mode(), ShowPlayTarget::Latest);

        // Starting the older one stamps its play date: it becomes the one to resume.
        fx.store->startPlaying(fx.episodes[0]);
        QCOMPARE(play.episode(), fx.episodes[0]);
        QCOMPARE(play.mode(), ShowPlayTarget::Resume);
        QCOMPARE(play.remaining(), 3600.0);

        fx.episodes[0]->setPlayed(0.5);
        fx.context->save();
        QCOMPARE(play.remaining(), 1800.0);

        // A new episode arrives: the one being listened to stays the target, and nothing is reported.
        const qsizetype reports = changed.size();
        fx.addEpisode(fx.show, QStringLiteral("new"), 600, QStringLiteral("https://audio.example/ep.mp3"), day(20));
        QCOMPARE(play.episode(), fx.episodes[0]);
        QCOMPARE(changed.size(), reports);

        // Unsubscribing must clear the target, so that it doesn't go on pointing to an episode of
        // a show that has gone.
        fx.store->unsubscribe(fx.show->id());
        QCOMPARE(play.episode(), nullptr);
    }
};

// As the test class is defined in this source file, its moc code is included after it.
TUVO_TEST_MAIN(TestShowPlayTarget)
#include "tst_showplaytarget.moc"
