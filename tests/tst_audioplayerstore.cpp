/*
 * Drives AudioPlayerStore against a fake engine and a clock moved by hand, so no sound is played
 * and no real time passes. A test gives the player commands such as load, play or seek, then acts
 * as the engine through land, setDuration, setPosition, reachEnd and fail. Commands that reach the
 * engine pile up in backend->calls, and the player's signals pile up in reports, both in order.
 * The usual sequence is load, land, play, then advancing the clock; until the landing, the
 * engine's time counts as unknown. Many tests clear the lists midway so that only the step under
 * test is compared.
 */
#include "FakePlayer.h"
#include "TempDataDirs.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>

namespace {

// One signal as it was received. The finished signal carries no times, so its time and duration
// stay 0 and say nothing about the position.
struct Report
{
    QString kind;
    QString episodeID;
    double time = 0;
    double duration = 0;
    bool playingWhenCalled = false;
};

} // namespace

class TestAudioPlayerStore : public QObject
{
    Q_OBJECT

private:
    // Adds a log of signals to the player, backend and clock it gets from FakePlayer. The slots
    // run during the emit, so isPlaying() is sampled at that very moment; this is how a test can
    // tell whether the player stopped before or after it reported.
    struct Rig : FakePlayer
    {
        QList<Report> reports;

        Rig()
        {
            QObject::connect(
                &player, &AudioPlayerStore::positionReported, [this](const QString &id, double t, double d) {
                    reports.append({ QStringLiteral("position"), id, t, d, player.isPlaying() });
                });
            QObject::connect(&player, &AudioPlayerStore::finished, [this](const QString &id) {
                reports.append({ QStringLiteral("finished"), id, 0, 0, player.isPlaying() });
            });
            QObject::connect(&player, &AudioPlayerStore::willStop, [this](const QString &id, double t, double d) {
                reports.append({ QStringLiteral("willStop"), id, t, d, player.isPlaying() });
            });
        }
        QStringList kinds() const
        {
            QStringList list;
            for (const Report &r : reports)
                list.append(r.kind);
            return list;
        }
    };

    static QUrl audio() { return QUrl(QStringLiteral("https://cdn.example.org/a.mp3")); }
    // statedDuration is the length given by the feed, and 0 means that none was given. The title
    // is built from the id, so tests can tell from it which episode the player holds.
    static PlayingEpisode item(const QString &id, double statedDuration = 0)
    {
        return { id, QStringLiteral("Episode ") + id, QStringLiteral("show_s"), QStringLiteral("Show"), {},
            statedDuration };
    }

private slots:
    void loadPositionsWithoutTickingBeforeTheStartLands_data()
    {
        QTest::addColumn<double>("startAt");
        QTest::addColumn<double>("expectedStart");
        QTest::newRow("zero") << 0.0 << 0.0;
        // A start close to zero must be passed on as it is and not be taken for a start from the
        // beginning.
        QTest::newRow("a tenth") << 0.1 << 0.1;
        QTest::newRow("resume") << 600.0 << 600.0;
        QTest::newRow("negative") << -3.0 << 0.0;
    }
    void loadPositionsWithoutTickingBeforeTheStartLands()
    {
        QFETCH(double, startAt);
        QFETCH(double, expectedStart);
        Rig rig;
        QSignalSpy ticks(&rig.player, &AudioPlayerStore::timePublisher);
        rig.player.load(item(QStringLiteral("ep1")), audio(), startAt);

        // The start position travels inside the open call. A separate seek afterwards would show
        // up here as a second entry.
        QCOMPARE(rig.backend->callNames(), QStringList { QStringLiteral("open") });
        QCOMPARE(rig.backend->calls[0].value, expectedStart);
        QCOMPARE(rig.player.currentEpisodeID(), QStringLiteral("ep1"));
        QCOMPARE(rig.player.currentTime(), expectedStart);
        QVERIFY(!rig.player.isPlaying());

        // Playing while the engine is still opening: its time is unknown and no tick may report 0.
        rig.player.play();
        // Two seconds would be enough for four ticks at the half-second pace, so a count of 0
        // shows that ticking waits for the landing and not just for play().
        rig.clock.advance(2000);
        QCOMPARE(ticks.count(), 0);
        QVERIFY(rig.reports.isEmpty());
        QCOMPARE(rig.player.currentTime(), expectedStart);

        rig.backend->land(expectedStart);
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(ticks[0][0].toDouble(), expectedStart);
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(rig.reports[0].time, expectedStart);
    }

    // Landing the start must not set the engine going. The one report comes from the landing
    // itself, and five seconds on the clock add none while the player is paused.
    void nothingPlaysUntilPlay()
    {
        Rig rig;
        rig.player.load(item(QStringLiteral("ep1")), audio(), 0);
        rig.backend->land(0);
        QVERIFY(rig.backend->isPaused);
        rig.clock.advance(5000);
        QCOMPARE(rig.reports.size(), 1); // only the landing of the start
        rig.player.play();
        QVERIFY(!rig.backend->isPaused);
        QVERIFY(rig.player.isPlaying());
    }

    void ticksEveryHalfSecondWhilePlaying_data()
    {
        QTest::addColumn<double>("itemDuration");
        QTest::addColumn<double>("expectedDuration");
        QTest::newRow("known") << 1800.0 << 1800.0;
        // NaN, infinity and zero from the engine all mean that the length is not known, and the
        // player shows each of them as 0 so that no listener has to handle special values.
        QTest::newRow("unknown") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("live stream") << std::numeric_limits<double>::infinity() << 0.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }
    void ticksEveryHalfSecondWhilePlaying()
    {
        QFETCH(double, itemDuration);
        QFETCH(double, expectedDuration);
        Rig rig;
        QSignalSpy ticks(&rig.player, &AudioPlayerStore::timePublisher);
        rig.player.load(item(QStringLiteral("ep1")), audio(), 0);
        rig.backend->setDuration(itemDuration);
        rig.backend->land(0);
        rig.player.play();
        for (int i = 1; i <= 4; ++i) {
            rig.backend->setPosition(i * 0.5);
            rig.clock.advance(500);
        }
        // One tick from landing the start plus four from the loop, at 0.5, 1.0, 1.5 and 2.0
        // seconds.
        QCOMPARE(ticks.count(), 5);
        QCOMPARE(ticks.last()[0].toDouble(), 2.0);
        QCOMPARE(rig.player.currentTime(), 2.0);
        QCOMPARE(rig.player.duration(), expectedDuration);
        const Report last = rig.reports.last();
        QCOMPARE(last.episodeID, QStringLiteral("ep1"));
        QCOMPARE(last.time, 2.0);
        QCOMPARE(last.duration, expectedDuration);

        // Pausing stops the ticks: another five seconds on the clock leave the count at 5.
        rig.player.pause();
        rig.clock.advance(5000);
        QCOMPARE(ticks.count(), 5);
    }

    void seeksClampBelowZeroOnly_data()
    {
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << 42.5 << 42.5;
        QTest::newRow("negative") << -5.0 << 0.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        // A target past the end is passed to the engine unchanged, even though the length of 1800
        // is known. The engine then decides where it lands, here at 1800.
        QTest::newRow("past the end") << 1830.0 << 1830.0;
    }
    void seeksClampBelowZeroOnly()
    {
        QFETCH(double, to);
        QFETCH(double, expected);
        Rig rig;
        rig.player.load(item(QStringLiteral("ep1")), audio(), 0);
        rig.backend->setDuration(1800);
        rig.backend->land(0);
        // Both spies are created after the start has landed, so its tick is not counted below.
        QSignalSpy ticks(&rig.player, &AudioPlayerStore::timePublisher);
        QSignalSpy seeked(&rig.player, &AudioPlayerStore::seeked);

        rig.player.seek(to, AudioPlayerStore::skipTolerance());
        rig.player.commitSeek(to);
        const auto &calls = rig.backend->calls;
        // Entry 0 is the open from load(). The skip follows with a tolerance of 0.25, then the
        // committed seek with 0, which asks for the exact place.
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[1].name, QStringLiteral("seek"));
        QCOMPARE(calls[1].value, expected);
        QCOMPARE(calls[1].tolerance, 0.25);
        QCOMPARE(calls[2].value, expected);
        QCOMPARE(calls[2].tolerance, 0.0);
        // The player shows the target at once, before the engine gets there, and emits seeked for
        // each of the two requests. No tick is sent yet, since the target is not a time the engine
        // has reached.
        QCOMPARE(rig.player.currentTime(), expected);
        QCOMPARE(seeked.count(), 2);
        QCOMPARE(ticks.count(), 0);

        // The landing reports the time actually reached.
        rig.backend->land(qMin(expected, 1800.0));
        // Two seeks were outstanding, but the single landing yields a single tick. For the target
        // of 1830 the shown time now drops back to 1800.
        QCOMPARE(ticks.count(), 1);
        QCOMPARE(rig.player.currentTime(), qMin(expected, 1800.0));
    }

    // With nothing loaded, the transport commands neither reach the engine nor report anything.
    // The rate is the exception: it belongs to the player and not to an episode, so 2.0 is kept
    // for whatever is loaded later.
    void withoutAnItemNothingHappens()
    {
        Rig rig;
        rig.player.play();
        rig.player.seek(10, 0.25);
        rig.player.commitSeek(10);
        rig.player.setPlaybackRate(2.0);
        rig.player.pause();
        QVERIFY(rig.backend->calls.isEmpty());
        QVERIFY(rig.reports.isEmpty());
        QVERIFY(!rig.player.isPlaying());
        QCOMPARE(rig.player.currentTime(), 0.0);
        QCOMPARE(rig.player.playbackRate(), 2.0);
    }

    void rateReachesTheEngineOnlyWhilePlaying()
    {
        Rig rig;
        QSignalSpy rateChanges(&rig.player, &AudioPlayerStore::playbackRateChanged);
        rig.player.load(item(QStringLiteral("ep1")), audio(), 0);
        rig.player.setPlaybackRate(1.5);
        // Not playing yet, so the new rate is only stored; it reaches the engine together with
        // play(), which then runs at 1.5.
        QCOMPARE(rig.backend->callNames(), QStringList { QStringLiteral("open") });
        rig.player.play();
        QCOMPARE(rig.backend->calls.last().name, QStringLiteral("play"));
        QCOMPARE(rig.backend->rate, 1.5);
        rig.player.setPlaybackRate(1.0);
        QCOMPARE(rig.backend->calls.last().name, QStringLiteral("setRate"));
        QCOMPARE(rig.backend->rate, 1.0);
        QCOMPARE(rateChanges.count(), 2);

        // A direct assignment (the settings load) only stores the value, and the same value is silent.
        rig.player.setProperty("playbackRate", 2.0);
        rig.player.setProperty("playbackRate", 2.0);
        QCOMPARE(rig.backend->rate, 1.0);
        QCOMPARE(rateChanges.count(), 3);
        // The stored 2.0 was held back from the running engine, and starting again is what hands
        // it over.
        rig.player.pause();
        rig.player.play();
        QCOMPARE(rig.backend->rate, 2.0);

        // Loads keep the chosen rate.
        rig.player.load(item(QStringLiteral("ep2")), audio(), 0);
        QCOMPARE(rig.player.playbackRate(), 2.0);
        rig.player.play();
        QCOMPARE(rig.backend->rate, 2.0);
    }

    // Reaching the end gives one finished signal and no willStop or position report, so a listener
    // won't take the last seconds for a place to resume. The player has already stopped when the
    // signal is sent, and the episode stays loaded afterwards.
    void endOfItemStopsThenReportsOnce()
    {
        Rig rig;
        rig.player.load(item(QStringLiteral("ep1")), audio(), 0);
        rig.backend->land(0);
        rig.player.play();
        rig.reports.clear();
        rig.backend->setPosition(1799.6);
        rig.backend->reachEnd();
        QCOMPARE(rig.kinds(), QStringList { QStringLiteral("finished") });
        QCOMPARE(rig.reports[0].episodeID, QStringLiteral("ep1"));
        QVERIFY(!rig.reports[0].playingWhenCalled);
        rig.clock.advance(3000);
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(rig.player.currentEpisodeID(), QStringLiteral("ep1"));
    }

    // The time given on the way out is the last one ticked, 12.5, and not the 12.9 the engine has
    // moved on to since. The closing report thus agrees with what listeners were last told.
    void teardownReportsTheLastTimeThenEmpties()
    {
        Rig rig;
        rig.player.load(item(QStringLiteral("ep1")), audio(), 0);
        rig.backend->setDuration(1800);
        rig.backend->land(0);
        rig.player.play();
        rig.backend->setPosition(12.5);
        rig.clock.advance(500);
        rig.backend->setPosition(12.9); // not reported yet
        rig.reports.clear();

        rig.player.teardown();
        QCOMPARE(rig.kinds(), QStringList { QStringLiteral("willStop") });
        QCOMPARE(rig.reports[0].episodeID, QStringLiteral("ep1"));
        QCOMPARE(rig.reports[0].time, 12.5);
        QCOMPARE(rig.reports[0].duration, 1800.0);
        QVERIFY(rig.player.currentEpisodeID().isEmpty());
        QVERIFY(!rig.player.isPlaying());
        QCOMPARE(rig.backend->calls.last().name, QStringLiteral("close"));

        // After the teardown, pause() and play() find no item, so neither the engine's calls nor
        // the reports may grow.
        const int calls = rig.backend->calls.size();
        rig.player.pause();
        rig.player.play();
        rig.clock.advance(2000);
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(rig.backend->calls.size(), calls);
    }

    // The old episode's willStop must still carry its own id, time and length (old, 30 of 900),
    // although load() is already bringing in the next one. Listeners that save the position depend
    // on this.
    void loadingAnotherEpisodeStopsTheOldOneFirst()
    {
        Rig rig;
        QStringList idsSeen;
        // The id is read inside the slot, so the list shows what the player held at each change;
        // an empty entry would reveal a moment without an episode.
        connect(&rig.player, &AudioPlayerStore::episodeChanged, this,
            [&] { idsSeen.append(rig.player.currentEpisodeID()); });
        rig.player.load(item(QStringLiteral("old")), audio(), 0);
        rig.backend->setDuration(900);
        rig.backend->land(0);
        rig.player.play();
        rig.backend->setPosition(30);
        rig.clock.advance(500);
        rig.reports.clear();
        idsSeen.clear();

        rig.player.load(item(QStringLiteral("new")), audio(), 5);
        QCOMPARE(rig.kinds(), QStringList { QStringLiteral("willStop") });
        QCOMPARE(rig.reports[0].episodeID, QStringLiteral("old"));
        QCOMPARE(rig.reports[0].time, 30.0);
        QCOMPARE(rig.reports[0].duration, 900.0);
        // Straight from one episode to the next, never through an empty player.
        QCOMPARE(idsSeen, QStringList { QStringLiteral("new") });
        QCOMPARE(rig.player.title(), QStringLiteral("Episode new"));
        // Nothing of the old episode's 900 is left: the new item states no length, so it is 0
        // until the engine tells. The time already shows the requested start of 5.
        QCOMPARE(rig.player.duration(), 0.0);
        QCOMPARE(rig.player.currentTime(), 5.0);
    }

    void theLengthIsTheAudiosOnceKnownElseTheFeeds_data()
    {
        QTest::addColumn<double>("stated");
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("beforeTheAudioTells");
        QTest::addColumn<double>("after");
        const double unknown = std::numeric_limits<double>::quiet_NaN();
        const double infinite = std::numeric_limits<double>::infinity();
        // The feed's 600 is shown right after load(), then the audio's own 612.5 replaces it. The
        // audio wins when it is shorter as well, as in the next row.
        QTest::newRow("both, the audio longer") << 600.0 << 612.5 << 600.0 << 612.5;
        QTest::newRow("both, the feed longer") << 3600.0 << 1800.0 << 3600.0 << 1800.0;
        // An unknown length from the engine must not wipe out the one from the feed.
        QTest::newRow("the feed's only") << 600.0 << unknown << 600.0 << 600.0;
        QTest::newRow("the audio's only") << 0.0 << 1800.0 << 0.0 << 1800.0;
        QTest::newRow("a live stream") << 0.0 << infinite << 0.0 << 0.0;
        // An infinite feed length counts as none stated, so 0 is shown from the start.
        QTest::newRow("a feed length that is no number") << infinite << unknown << 0.0 << 0.0;
    }
    void theLengthIsTheAudiosOnceKnownElseTheFeeds()
    {
        QFETCH(double, stated);
        QFETCH(double, reported);
        QFETCH(double, beforeTheAudioTells);
        QFETCH(double, after);
        Rig rig;
        rig.player.load(item(QStringLiteral("ep1"), stated), audio(), 0);
        QCOMPARE(rig.player.duration(), beforeTheAudioTells);
        rig.backend->setDuration(reported);
        rig.backend->land(0);
        QCOMPARE(rig.player.duration(), after);
        // The position reports carry the same length.
        QCOMPARE(rig.reports.last().duration, after);
        rig.player.teardown();
        QCOMPARE(rig.player.duration(), 0.0);
    }

    // What the player holds once the audio of episode B fails, by where it stood before: the user's place
    // is kept wherever there was one.
    void aFailedEpisodeGoesBackToWhatThePlayerHeld_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("holds"); // empty for nothing
        QTest::newRow("nothing loaded") << "empty"
                                        << "";
        QTest::newRow("A paused") << "paused"
                                  << "A";
        QTest::newRow("A playing, back paused") << "playing"
                                                << "A";
        // C never landed, so it is no place to return to; the player skips it and goes back to A.
        QTest::newRow("A, then C still opening") << "opening"
                                                 << "A";
        // An episode that has played to its end leaves no place worth keeping, so the player ends
        // up empty.
        QTest::newRow("A at its end") << "ended"
                                      << "";
        // B had already landed and was playing, so its own place is kept and B is opened again
        // there.
        QTest::newRow("B itself, failing midway") << "midway"
                                                  << "B";
    }
    void aFailedEpisodeGoesBackToWhatThePlayerHeld()
    {
        QFETCH(QString, before);
        QFETCH(QString, holds);
        Rig rig;
        QSignalSpy failures(&rig.player, &AudioPlayerStore::playbackFailed);
        const QUrl a(QStringLiteral("https://cdn.example.org/a.mp3"));
        const QUrl b(QStringLiteral("https://cdn.example.org/b.mp3"));
        const bool midway = before == u"midway";
        if (before != u"empty") {
            rig.player.load(item(midway ? QStringLiteral("B") : QStringLiteral("A"), 600), midway ? b : a, 0);
            rig.backend->setDuration(600);
            // Landing at 42 although 0 was asked for gives the episode a place that differs from
            // its start. A way back that forgot the place would reopen at 0.
            rig.backend->land(42);
            rig.player.play();
            if (before == u"paused")
                rig.player.pause();
            if (before == u"ended")
                rig.backend->reachEnd();
        }
        if (before == u"opening")
            rig.player.load(item(QStringLiteral("C")), audio(), 0);
        if (!midway) {
            rig.player.load(item(QStringLiteral("B")), b, 0);
            rig.player.play();
        }
        // Dropping what the setup recorded leaves only the calls and signals caused by the
        // failure.
        rig.reports.clear();
        rig.backend->calls.clear();

        rig.backend->fail(QStringLiteral("HTTP error 404 Not Found"));
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures[0][0].toString(), QStringLiteral("B"));
        QCOMPARE(rig.player.failedEpisodeIDs(), QStringList { QStringLiteral("B") });
        QCOMPARE(rig.player.currentEpisodeID(), holds);
        QVERIFY(!rig.player.isPlaying());
        // Only audio that had opened has a time worth saving.
        QCOMPARE(rig.kinds(), midway ? QStringList { QStringLiteral("willStop") } : QStringList());
        if (holds.isEmpty()) {
            QCOMPARE(rig.backend->callNames(), QStringList { QStringLiteral("close") });
            QCOMPARE(rig.player.duration(), 0.0);
            return;
        }
        // The failed source is closed before the earlier one is opened, and the open carries the
        // kept place of 42. There is no play call, so the user finds the episode paused.
        QCOMPARE(rig.backend->callNames(), (QStringList { QStringLiteral("close"), QStringLiteral("open") }));
        QCOMPARE(rig.backend->calls[1].source, midway ? b : a);
        QCOMPARE(rig.backend->calls[1].value, 42.0);
        QCOMPARE(rig.player.title(), QStringLiteral("Episode ") + holds);
        QCOMPARE(rig.player.currentTime(), 42.0);
        QCOMPARE(rig.player.duration(), 600.0);

        // What it went back to gets no second way back, even once its audio has opened again: failing
        // again empties the player (a source that opens and then fails each time goes round no loop).
        rig.backend->land(42);
        rig.backend->fail(QStringLiteral("again"));
        QVERIFY(rig.player.currentEpisodeID().isEmpty());
        QCOMPARE(failures.count(), 2);
    }

    // The mark is set by the failure, survives the next load(), and is removed only once the audio
    // lands. That makes two change signals in all: one for adding B and one for removing it.
    void aFailedEpisodeIsMarkedUntilItsAudioPlays()
    {
        Rig rig;
        QSignalSpy marks(&rig.player, &AudioPlayerStore::failedEpisodeIDsChanged);
        rig.player.load(item(QStringLiteral("B")), audio(), 0);
        rig.backend->fail(QStringLiteral("404"));
        QVERIFY(rig.player.hasFailed(QStringLiteral("B")));
        rig.player.load(item(QStringLiteral("B")), audio(), 0);
        QVERIFY(rig.player.hasFailed(QStringLiteral("B"))); // trying again is not playing yet
        rig.backend->land(0);
        QVERIFY(rig.player.failedEpisodeIDs().isEmpty());
        QCOMPARE(marks.count(), 2);
    }

    // Only http and https addresses with a host, and local files, may reach the engine. The edl
    // and av schemes are understood by mpv itself and would have it open things other than a plain
    // audio address, so they are refused here along with the rest.
    void onlyWebAddressesAndLocalFilesAreOpened_data()
    {
        QTest::addColumn<QUrl>("source");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << audio() << true;
        QTest::newRow("http") << QUrl(QStringLiteral("http://127.0.0.1:8080/a.mp3")) << true;
        QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp3")) << true;
        QTest::newRow("empty") << QUrl() << false;
        QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://example.org/a.mp3")) << false;
        QTest::newRow("data") << QUrl(QStringLiteral("data:audio/mpeg;base64,AAAA")) << false;
        QTest::newRow("mpv edl") << QUrl(QStringLiteral("edl://%2Fetc%2Fpasswd")) << false;
        QTest::newRow("mpv lavfi") << QUrl(QStringLiteral("av://lavfi:sine")) << false;
        QTest::newRow("relative path") << QUrl(QStringLiteral("a.mp3")) << false;
        QTest::newRow("http without host") << QUrl(QStringLiteral("http:///a.mp3")) << false;
    }
    void onlyWebAddressesAndLocalFilesAreOpened()
    {
        QFETCH(QUrl, source);
        QFETCH(bool, opened);
        Rig rig;
        QSignalSpy failures(&rig.player, &AudioPlayerStore::playbackFailed);
        rig.player.load(item(QStringLiteral("ep1")), source, 0);
        // Callers start playback straight after load() without checking the source, so play() has
        // to do nothing when the source was refused.
        rig.player.play();
        QCOMPARE(rig.backend->isOpen, opened);
        QCOMPARE(rig.backend->callNames().contains(QStringLiteral("play")), opened);
        QCOMPARE(rig.player.isPlaying(), opened);
        // Reported after the caller's own sequence, like an engine failure.
        QCOMPARE(failures.count(), 0);
        // The failure for a refused source waits in the event queue. Until it is delivered the
        // count is 0; afterwards there is one failure and the player is empty, as nothing was
        // loaded before.
        QCoreApplication::processEvents();
        QCOMPARE(failures.count(), opened ? 0 : 1);
        QCOMPARE(rig.player.currentEpisodeID().isEmpty(), !opened);
        if (!opened)
            QCOMPARE(failures[0][0].toString(), QStringLiteral("ep1"));
    }

    // Signals are sent for changed values only, although play() and pause() are each called twice:
    // isPlaying goes to true once and to false once. The time remains 0 through the landing and
    // three ticks, so it sends none, and the length changes once, from 0 to 60.
    void equalValuesNotifyNobody()
    {
        Rig rig;
        QSignalSpy playing(&rig.player, &AudioPlayerStore::isPlayingChanged);
        QSignalSpy time(&rig.player, &AudioPlayerStore::currentTimeChanged);
        QSignalSpy duration(&rig.player, &AudioPlayerStore::durationChanged);
        rig.player.load(item(QStringLiteral("ep1")), audio(), 0);
        rig.backend->setDuration(60);
        rig.backend->land(0);
        rig.player.play();
        rig.player.play();
        rig.clock.advance(1500); // the engine's time stands still
        rig.player.pause();
        rig.player.pause();
        QCOMPARE(playing.count(), 2);
        QCOMPARE(time.count(), 0);
        QCOMPARE(duration.count(), 1);
    }
};

TUVO_TEST_MAIN(TestAudioPlayerStore)
#include "tst_audioplayerstore.moc"
