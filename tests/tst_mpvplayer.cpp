/*
 * Runs the player store on a real mpv engine and checks what a fake can't show: where playback
 * starts and seeks land, how the end, speed and pitch come out, and what unreadable sources lead
 * to. initTestCase has sox write two tones, adds a junk file, and puts all three on the loopback
 * server. Most tests make a fresh player with newPlayer, connect to its signals, then load, play
 * and wait with a timeout, because the engine works at its own pace. Two tests put such a player
 * under an AppStoreFixture to see how the stores deal with an episode that can't be fetched.
 */
#include "AppStoreFixture.h"
#include "LoopbackServer.h"
#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Platform/Clock.h"
#include "Playback/AudioPlayerStore.h"
#include "Playback/MpvPlayerBackend.h"
#include "Stores/AppStore.h"
#include "Stores/PlayQueue.h"
#include "TempDataDirs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

// The real libmpv backend, silent (null audio output), on audio the test makes with sox and serves from
// a file and from the loopback server; alone, and under the real stores.
class TestMpvPlayer : public QObject
{
    Q_OBJECT

private:
    // Deleted with the files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Shared by the tests. Names with no route, such as /gone.ogg and /nothing-here.ogg, are what
    // the 404 cases ask for.
    LoopbackServer m_server;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Takes other output options for the one test that needs the sound itself, and has no sound
    // device by default. The caller owns the player, and the player owns its backend.
    static std::unique_ptr<AudioPlayerStore> newPlayer(
        const MpvPlayerBackend::OutputOptions &output = { { "ao", "null" } })
    {
        return std::make_unique<AudioPlayerStore>(std::make_unique<MpvPlayerBackend>(output), Clock::system());
    }

    // The "Rough frequency" that sox measures in a sound file.
    static double roughFrequency(const QString &file)
    {
        QProcess sox;
        // With -n there is no output file, and the stat effect prints its figures to standard
        // error, which is why that stream is read below.
        sox.start(QStringLiteral("sox"), { file, QStringLiteral("-n"), QStringLiteral("stat") });
        // -1 lies outside the range the caller accepts, so a missing or hanging sox fails the test
        // instead of passing unnoticed.
        if (!sox.waitForFinished(20000))
            return -1;
        for (const QString &line : QString::fromUtf8(sox.readAllStandardError()).split(QLatin1Char('\n'))) {
            // Matches sox's own label, with the three spaces it puts after "Rough".
            if (line.startsWith(QStringLiteral("Rough   frequency:")))
                return line.section(QLatin1Char(':'), 1).trimmed().toDouble();
        }
        return -1;
    }

    QUrl source(const QString &origin, const QString &name) const
    {
        // Any origin other than "file" means the loopback server, which serves the same file under
        // the same name.
        return origin == u"file" ? QUrl::fromLocalFile(path(name)) : m_server.url(QLatin1Char('/') + name);
    }

    // Serves a file with byte ranges, as audio hosts do, so the engine can seek in it.
    void serve(const QString &name)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read once, here: the handler keeps its own copy of the bytes, so the file must be
        // complete before serve() is called.
        const QByteArray body = file.readAll();
        m_server.route(QLatin1Char('/') + name, [body](const RecordedRequest &request) {
            ScriptedReply reply;
            reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("audio/ogg")));
            reply.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
            const QByteArray range = request.header("range");
            qint64 from = 0;
            if (range.startsWith("bytes=")) {
                // Takes the start of the range and ignores its end. For "bytes=1000-" the dash is
                // at index 10, so 10 - 6 = 4 characters are read, giving 1000.
                from = range.mid(6, range.indexOf('-') - 6).toLongLong();
                // A start beyond the end is pulled back to the size of the body, which leaves
                // nothing to send.
                from = qBound<qint64>(0, from, body.size());
                reply.status = 206;
                // The last byte is numbered size - 1: from 1000 in a body of 5000 bytes this reads
                // "bytes 1000-4999/5000".
                reply.headers.append(qMakePair(QByteArray("Content-Range"),
                    "bytes " + QByteArray::number(from) + '-' + QByteArray::number(body.size() - 1) + '/'
                        + QByteArray::number(body.size())));
            }
            // Without a Range header the start is still 0, so the whole body goes out with the
            // reply's default status.
            reply.body = body.mid(from);
            return reply;
        });
    }

    // The data for tests that must hold for a local file and for HTTP alike. The values are what
    // source() takes as origin.
    static void addOrigins()
    {
        QTest::addColumn<QString>("origin");
        QTest::newRow("file") << QStringLiteral("file");
        QTest::newRow("loopback") << QStringLiteral("http");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // One channel of a 440 Hz sine at 22050 samples a second. keepsThePitchAtAHigherRate
        // measures that same 440 Hz. False covers a sox that can't be started, takes too long or
        // reports an error.
        const auto synth = [this](const QString &name, const QString &seconds) {
            QProcess sox;
            sox.start(QStringLiteral("sox"),
                { QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
                    QStringLiteral("1"), path(name), QStringLiteral("synth"), seconds, QStringLiteral("sine"),
                    QStringLiteral("440") });
            return sox.waitForFinished(20000) && sox.exitCode() == 0;
        };
        // 30 s leave room to start at 12 and seek to 25, while 1.5 s let a test play through to
        // the end.
        QVERIFY(synth(QStringLiteral("long.ogg"), QStringLiteral("30")));
        QVERIFY(synth(QStringLiteral("short.ogg"), QStringLiteral("1.5")));
        QFile junk(path(QStringLiteral("junk.ogg")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // A file that can be opened and served but holds no audio, unlike the missing ones.
        junk.write(QByteArray(64 * 1024, 'x'));
        junk.close();
        // After the files are written, since serve() reads them on the spot.
        for (const QString &name :
            { QStringLiteral("long.ogg"), QStringLiteral("short.ogg"), QStringLiteral("junk.ogg") })
            serve(name);
    }

    void startsAtTheStartTimeWithoutATickAtZero_data() { addOrigins(); }
    void startsAtTheStartTimeWithoutATickAtZero()
    {
        QFETCH(QString, origin);
        auto player = newPlayer();
        QList<double> ticks;
        connect(player.get(), &AudioPlayerStore::timePublisher, this, [&](double t) { ticks.append(t); });
        player->load({ .episodeID = QStringLiteral("ep") }, source(origin, QStringLiteral("long.ogg")), 12.0);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, 10000);
        // A first tick at 0 before the jump to 12 would fail here. The lower bound leaves 0.3 s
        // for where the engine really starts.
        for (double t : ticks)
            QVERIFY2(t >= 11.7 && t < 16, qPrintable(QString::number(t)));
        // load() was given no length, so the 30 s can only have come from the engine.
        QTRY_COMPARE_WITH_TIMEOUT(player->duration(), 30.0, 5000);
        QVERIFY(player->isPlaying());

        player->commitSeek(25.0);
        // The target counts as the current time at once, before the engine has got there.
        QCOMPARE(player->currentTime(), 25.0);
        // Cleared after the seek, so the next tick to come must already be at the target. A late
        // one from around 12 s would be caught below.
        ticks.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 5000);
        // The tick where the seek lands reads the engine's time there, which can come out a rounding step below
        // the target (24.999999999999833 for 25): a microsecond is far less than one sample.
        QVERIFY2(
            ticks.first() >= 25.0 - 1e-6 && ticks.first() < 26.0, qPrintable(QString::number(ticks.first(), 'g', 17)));
    }

    void reportsTheEndOnce_data() { addOrigins(); }
    void reportsTheEndOnce()
    {
        QFETCH(QString, origin);
        auto player = newPlayer();
        QStringList finished;
        // Starts as true, so the check below passes only if the slot ran and found the player
        // stopped.
        bool playingAtEnd = true;
        // isPlaying is read inside the slot because listeners of the signal act on the state at
        // that very moment.
        connect(player.get(), &AudioPlayerStore::finished, this, [&](const QString &id) {
            finished.append(id);
            playingAtEnd = player->isPlaying();
        });
        player->load({ .episodeID = QStringLiteral("ep") }, source(origin, QStringLiteral("short.ogg")), 0);
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished.first(), QStringLiteral("ep"));
        QVERIFY(!playingAtEnd);
        // Time for a second report to come in, if the engine's end were passed on twice.
        QTest::qWait(1000);
        QCOMPARE(finished.size(), 1);
        // The item stays loaded at its end.
        QCOMPARE(player->currentEpisodeID(), QStringLiteral("ep"));
    }

    void playsFasterAtAHigherRate_data() { addOrigins(); }
    void playsFasterAtAHigherRate()
    {
        QFETCH(QString, origin);
        auto player = newPlayer();
        // Wall clock milliseconds paired with the media seconds reported at that moment.
        QList<QPair<qint64, double>> ticks;
        QElapsedTimer wall;
        wall.start();
        connect(player.get(), &AudioPlayerStore::timePublisher, this, [&](double t) {
            ticks.append({ wall.elapsed(), t });
        });
        // Set before anything is loaded, so this also checks that the rate carries over to the
        // next item.
        player->setPlaybackRate(2.0);
        player->load({ .episodeID = QStringLiteral("ep") }, source(origin, QStringLiteral("long.ogg")), 0);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 6, 10000);
        // Compare media time against wall time between the second and the last tick, past start-up.
        const double media = ticks.last().second - ticks[1].second;
        // From 1.0 to 5.0 s of media in 2000 ms of wall time gives 4 / 2 = 2.0. The bounds allow a
        // fifth either way for uneven ticks.
        const double seconds = (ticks.last().first - ticks[1].first) / 1000.0;
        QVERIFY2(media / seconds > 1.6 && media / seconds < 2.4,
            qPrintable(QStringLiteral("%1 s in %2 s").arg(media).arg(seconds)));
    }

    void keepsThePitchAtAHigherRate()
    {
        // The sound itself, written out by mpv's file output: a 440 Hz tone at rate 2 must stay at 440 Hz.
        const QString written = path(QStringLiteral("written.wav"));
        {
            // The player lives in a block of its own, so it is gone, and its output file closed,
            // before the frequency is measured.
            auto player = newPlayer({ { "ao", "pcm" }, { "ao-pcm-file", written.toUtf8() } });
            QStringList finished;
            connect(player.get(), &AudioPlayerStore::finished, this, [&](const QString &id) { finished.append(id); });
            player->setPlaybackRate(2.0);
            player->load(
                { .episodeID = QStringLiteral("ep") }, QUrl::fromLocalFile(path(QStringLiteral("short.ogg"))), 0);
            player->play();
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        }
        const double frequency = roughFrequency(written);
        // If the pitch rose with the speed, the tone would come out near 880 Hz, far outside these
        // bounds.
        QVERIFY2(frequency > 400 && frequency < 480, qPrintable(QString::number(frequency)));
    }

    void unreadableSourceIsReportedAndNotPlaying_data()
    {
        QTest::addColumn<QUrl>("source");
        // Paths and server addresses can be used here because Qt Test calls initTestCase before
        // any data function.
        QTest::newRow("junk file") << QUrl::fromLocalFile(path(QStringLiteral("junk.ogg")));
        QTest::newRow("missing file") << QUrl::fromLocalFile(path(QStringLiteral("missing.ogg")));
        QTest::newRow("junk over http") << m_server.url(QStringLiteral("/junk.ogg"));
        QTest::newRow("http 404") << m_server.url(QStringLiteral("/nothing-here.ogg"));
    }
    void unreadableSourceIsReportedAndNotPlaying()
    {
        QFETCH(QUrl, source);
        auto player = newPlayer();
        QSignalSpy failures(player.get(), &AudioPlayerStore::playbackFailed);
        QSignalSpy ticks(player.get(), &AudioPlayerStore::timePublisher);
        // Asks for a start at 40 s, so the tick count below also shows that the wished-for
        // position is not reported as if it had been reached.
        player->load({ .episodeID = QStringLiteral("ep") }, source, 40);
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, 10000);
        QCOMPARE(failures[0][0].toString(), QStringLiteral("ep"));
        QVERIFY(!player->isPlaying());
        // Nothing was loaded before, so there is no episode to go back to and the player ends up
        // empty.
        QVERIFY(player->currentEpisodeID().isEmpty());
        QCOMPARE(ticks.count(), 0);

        // The player is usable again afterwards.
        player->load({ .episodeID = QStringLiteral("next") }, QUrl::fromLocalFile(path(QStringLiteral("long.ogg"))), 0);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() > 0, 10000);
        // Playing the next item must not bring a late second report about the first.
        QCOMPARE(failures.count(), 1);
    }

    void seeksWhilePausedLandWhereAsked_data()
    {
        QTest::addColumn<double>("tolerance");
        QTest::newRow("exact (a transcript line)") << 0.0;
        // The tolerance lets the engine land near the target, but while paused the result has to
        // be as close as in the exact row.
        QTest::newRow("within the skip tolerance (a citation)") << AudioPlayerStore::skipTolerance();
    }
    void seeksWhilePausedLandWhereAsked()
    {
        QFETCH(double, tolerance);
        auto player = newPlayer();
        QList<double> ticks;
        connect(player.get(), &AudioPlayerStore::timePublisher, this, [&](double t) { ticks.append(t); });
        player->load({ .episodeID = QStringLiteral("ep") }, QUrl::fromLocalFile(path(QStringLiteral("long.ogg"))), 0);
        player->play();
        // Played a while, so the output holds sound when it pauses.
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 3, 10000);
        player->pause();
        // Forward first, then back, so the second seek has to leave a place the engine has already
        // moved past.
        for (const double target : { 21.5, 12.0 }) {
            ticks.clear();
            player->seek(target, tolerance);
            QTRY_VERIFY2_WITH_TIMEOUT(!ticks.isEmpty(), "the seek lands", 5000);
            // The last tick counts, as more than one may come while the engine settles. 10 ms is
            // the limit for both rows.
            QVERIFY2(qAbs(ticks.last() - target) < 0.01, qPrintable(QString::number(ticks.last(), 'f', 3)));
            QCOMPARE(player->currentTime(), ticks.last());
        }
        // The sound goes on from there.
        ticks.clear();
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 5000);
        // Sound left in the output from before the seeks would show as ticks away from 12 s. The
        // microsecond allows for the same rounding as in the start time test.
        QVERIFY2(ticks.first() >= 12.0 - 1e-6 && ticks.first() < 13.0, qPrintable(QString::number(ticks.first())));
    }

    void aPausedEpisodeStaysWhenAnotherAnswers404()
    {
        // The fixture is given a player on the real engine, so the stores meet genuine load
        // errors.
        AppStoreFixture f(newPlayer());
        Show *show = f.addShow(QStringLiteral("show_m"), QStringLiteral("Mpv Show"));
        Episode *a = f.addEpisode(show, QStringLiteral("A"), 30, m_server.url(QStringLiteral("/long.ogg")).toString());
        Episode *gone
            = f.addEpisode(show, QStringLiteral("G"), 30, m_server.url(QStringLiteral("/gone.ogg")).toString());
        AudioPlayerStore *player = f.player.get();
        f.store->startPlaying(a);
        // A second of playing makes the position differ from 0, so a restart from the beginning
        // can't pass for a kept place.
        QTRY_VERIFY_WITH_TIMEOUT(player->currentTime() >= 1.0, 10000);
        f.store->togglePlay(a);
        const double at = player->currentTime();

        // The paused A gives way to an episode whose address answers 404.
        f.store->startPlaying(gone);
        QTRY_VERIFY_WITH_TIMEOUT(player->hasFailed(QStringLiteral("G")), 10000);
        QCOMPARE(f.store->toasts().last().message, QStringLiteral("The audio could not be played."));
        // After the failure the player is back on A, with its title, paused state and position, as
        // if G had not been tried.
        QCOMPARE(player->currentEpisodeID(), QStringLiteral("A"));
        QCOMPARE(player->title(), QStringLiteral("Episode A"));
        QVERIFY(!player->isPlaying());
        QCOMPARE(player->currentTime(), at);
        // The position kept in the episode must agree with the player's; a 0 or the failed
        // episode's place would lose the listener's spot.
        QCOMPARE(a->position(), at);
        QCOMPARE(PlayQueue::load(f.context.get()).first()->id(), QStringLiteral("A"));

        // Play goes on where it was.
        QList<double> ticks;
        connect(player, &AudioPlayerStore::timePublisher, this, [&](double t) { ticks.append(t); });
        f.store->togglePlay(a);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 2, 10000);
        // The first tick shows that A resumes where it stood, with 10 ms of leeway, and the last
        // that it really moves on.
        QVERIFY2(ticks.first() >= at - 0.01 && ticks.last() > at, qPrintable(QString::number(ticks.first())));
        QVERIFY(!player->hasFailed(QStringLiteral("A")));
    }

    void theQueueGoesOnPastAnEpisodeThatAnswers404()
    {
        AppStoreFixture f(newPlayer());
        Show *show = f.addShow(QStringLiteral("show_m"), QStringLiteral("Mpv Show"));
        const auto add = [&](const QString &id, const QString &file) {
            // The length given here is that of short.ogg, so A and C play through quickly.
            return f.addEpisode(show, id, 1.5, m_server.url(QLatin1Char('/') + file).toString());
        };
        Episode *first = add(QStringLiteral("A"), QStringLiteral("short.ogg"));
        Episode *gone = add(QStringLiteral("G"), QStringLiteral("gone.ogg"));
        Episode *last = add(QStringLiteral("C"), QStringLiteral("short.ogg"));
        f.store->startPlaying(first);
        // Queued in the same turn as the start, well before A's 1.5 s are over, so the queue is
        // complete when A ends.
        f.store->enqueue(gone, QStringLiteral("manual"), true);
        f.store->enqueue(last, QStringLiteral("manual"), true);
        AudioPlayerStore *player = f.player.get();
        // Ends and failures go into one list, because what matters is their order: A ends, G
        // fails, C ends.
        QStringList heard;
        connect(player, &AudioPlayerStore::finished, this, [&](const QString &id) { heard.append(id); });
        connect(player, &AudioPlayerStore::playbackFailed, this,
            [&](const QString &id) { heard.append(QStringLiteral("failed ") + id); });

        QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 3, 20000);
        QCOMPARE(heard, (QStringList { "A", "failed G", "C" }));
        // With nothing playable left the player empties itself, and G is not tried a second time.
        QTRY_VERIFY_WITH_TIMEOUT(player->currentEpisodeID().isEmpty(), 5000);
        // Episodes heard to the end count as fully played, while the failed one stays at 0.
        QCOMPARE(first->played(), 1.0);
        QCOMPARE(last->played(), 1.0);
        QCOMPARE(gone->played(), 0.0);
        // It stays queued, saying it failed, for the listener to try again or remove.
        QStringList queued;
        for (QueueItem *entry : PlayQueue::load(f.context.get()))
            queued.append(entry->id());
        QCOMPARE(queued, QStringList { QStringLiteral("G") });
        QVERIFY(player->hasFailed(QStringLiteral("G")));
    }

    void ignoresTheUsersMpvSetup()
    {
        // Scripts in the user's mpv folder must not run inside Tuvo's player.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mpv");
        const QString marker = path(QStringLiteral("script-ran"));
        QVERIFY(QDir().mkpath(config + QStringLiteral("/scripts")));
        QFile script(config + QStringLiteral("/scripts/mark.lua"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // One line of Lua that creates the marker file as soon as the script is loaded, so the
        // file's existence shows whether it ran.
        script.write("io.open(\"" + marker.toUtf8() + "\", \"w\"):close()\n");
        script.close();

        // Made after the script is in place, since mpv loads scripts when it starts up.
        auto player = newPlayer();
        QList<double> ticks;
        connect(player.get(), &AudioPlayerStore::timePublisher, this, [&](double t) { ticks.append(t); });
        player->load({ .episodeID = QStringLiteral("ep") }, QUrl::fromLocalFile(path(QStringLiteral("long.ogg"))), 0);
        player->play();
        // Once a tick has come the engine is up and playing, so a script would have had its chance
        // to run.
        QTRY_VERIFY_WITH_TIMEOUT(!ticks.isEmpty(), 10000);
        QVERIFY(!QFile::exists(marker));
        // Removed so that the players of the tests after this one don't find the script.
        QDir(config).removeRecursively();
    }

    void aRedirectCannotReachLocalFiles()
    {
        ScriptedReply redirect;
        redirect.status = 302;
        // long.ogg plays without trouble when loaded directly, so a failure here comes from the
        // redirect and not from the file.
        redirect.headers.append(
            qMakePair(QByteArray("Location"), QUrl::fromLocalFile(path(QStringLiteral("long.ogg"))).toEncoded()));
        m_server.route(QStringLiteral("/redirect.ogg"), redirect);
        auto player = newPlayer();
        QSignalSpy failures(player.get(), &AudioPlayerStore::playbackFailed);
        QSignalSpy ticks(player.get(), &AudioPlayerStore::timePublisher);
        player->load({ .episodeID = QStringLiteral("ep") }, m_server.url(QStringLiteral("/redirect.ogg")), 0);
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(failures.count(), 1, 10000);
        // Not a moment of the local file may be played before the failure is reported.
        QCOMPARE(ticks.count(), 0);
    }

    void aStalledSourceNeverBlocksTheCaller()
    {
        LoopbackServer slow(true);
        ScriptedReply stalled = ScriptedReply::text("", "audio/ogg");
        // 4 s is far beyond the 1.5 s allowed below, so a single call that waited for this reply
        // would fail the test.
        stalled.delayMs = 4000;
        slow.route(QStringLiteral("/stalled.ogg"), stalled);
        auto player = newPlayer();
        QElapsedTimer timer;
        timer.start();
        player->load({ .episodeID = QStringLiteral("a") }, slow.url(QStringLiteral("/stalled.ogg")), 30);
        player->play();
        QTest::qWait(300); // the engine is now waiting on the server
        // The calls from here to teardown() each arrive while the engine is held up by the server,
        // and each has to return without waiting for it.
        player->seek(10, AudioPlayerStore::skipTolerance());
        player->pause();
        player->load({ .episodeID = QStringLiteral("b") }, QUrl::fromLocalFile(path(QStringLiteral("long.ogg"))), 0);
        player->teardown();
        // The 300 ms wait is included, which leaves 1200 ms for the calls themselves. It is
        // checked before the player is destroyed, so the time that takes is not counted.
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    }

    void replacingTheItemReportsNothingForTheOldOne()
    {
        auto player = newPlayer();
        QSignalSpy failures(player.get(), &AudioPlayerStore::playbackFailed);
        QStringList finished;
        connect(player.get(), &AudioPlayerStore::finished, this, [&](const QString &id) { finished.append(id); });
        // The junk file would be reported as a failure if left alone, as
        // unreadableSourceIsReportedAndNotPlaying shows. It is replaced in the same turn, so a
        // late error about it belongs to an item nobody waits for any more.
        player->load({ .episodeID = QStringLiteral("a") }, QUrl::fromLocalFile(path(QStringLiteral("junk.ogg"))), 0);
        player->load({ .episodeID = QStringLiteral("b") }, QUrl::fromLocalFile(path(QStringLiteral("short.ogg"))), 0);
        player->play();
        // The list must come to hold "b" and nothing else; an end reported for "a" would keep it
        // from matching.
        QTRY_COMPARE_WITH_TIMEOUT(finished, QStringList { QStringLiteral("b") }, 10000);
        QCOMPARE(failures.count(), 0);
    }
};

TUVO_TEST_MAIN(TestMpvPlayer)
#include "tst_mpvplayer.moc"
