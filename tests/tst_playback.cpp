/*
 * Checks how starting, pausing, ending and deleting episodes carry through the store, the player,
 * the play queue and the published media state. A test gives the store a command, then plays the
 * engine's part through the fixture's backend, reporting positions, durations, the end or a
 * failure, and moves a manual clock so that ticks fire. Results are read back from the episode
 * models, the queue in the context, the backend's recorded calls and the toasts. Engine reports
 * come after startPlaying, and those that a tick should pick up are set before the clock advances.
 */
#include "AppStoreFixture.h"
#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Playback/AudioPlayerStore.h"
#include "Playback/MediaCommandsService.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/PlayQueue.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Adds a show with two episodes whose lengths, 600 s and 900 s, give round fractions in the tests:
// 60 s of A is 0.1 played and 450 s of B is 0.5. The pointers are plain ones, and nothing here
// deletes what they point to.
struct PlaybackFixture : AppStoreFixture
{
    PlaybackFixture()
    {
        show = addShow(QStringLiteral("show_p"), QStringLiteral("Playback Show"));
        a = addEpisode(show, QStringLiteral("A"), 600, QStringLiteral("https://audio.example/a.mp3"));
        b = addEpisode(show, QStringLiteral("B"), 900, QStringLiteral("https://audio.example/b.mp3"));
    }

    // The engine reports `t`, then one tick passes.
    void tickAt(double t)
    {
        // The position is set before the clock moves so that the tick fired by the advance sees
        // it. The duration is set to the value it already has, so only the position differs.
        backend->setPosition(t);
        backend->setDuration(backend->duration());
        clock.advance(AudioPlayerStore::tickIntervalMs);
    }

    // Walks the recorded calls backwards, because a test may open several sources and the latest
    // one counts. With no open recorded it returns an empty QUrl.
    QUrl lastOpened() const
    {
        for (qsizetype i = backend->calls.size() - 1; i >= 0; --i)
            if (backend->calls[i].name == u"open")
                return backend->calls[i].source;
        return {};
    }

    // Loads the queue from the context on each call instead of caching it, so a test compares what
    // the store left there. The ids come head first, the playing episode ahead of those waiting.
    QStringList queue() const
    {
        QStringList ids;
        for (QueueItem *item : PlayQueue::load(context.get()))
            ids << item->id();
        return ids;
    }

    // Puts a file in the folder from which downloads are accepted; the rows of sources() show that
    // a file elsewhere is passed over. The folder is made first because QFile does not create
    // missing directories.
    QString ownAudioFile(const QString &name)
    {
        const QString dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                .filePath(QStringLiteral("Tuvo/Audio"));
        QDir().mkpath(dir);
        const QString path = QDir(dir).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("ID3");
        return path;
    }

    Show *show = nullptr;
    Episode *a = nullptr;
    Episode *b = nullptr;
};

} // namespace

// Every test body builds its own PlaybackFixture, so the queue, the clock and the recorded calls
// start afresh for each test and each data row.
class TestPlayback : public QObject
{
    Q_OBJECT

private slots:
    void startPlayingLoadsAtTheSavedPosition()
    {
        PlaybackFixture f;
        f.a->setPlayed(0.5);
        f.a->setPosition(300);
        // Moves the clock off its starting time, so that lastPlayedAt is compared with the moment
        // of this start and not with the time the fixture was built.
        f.clock.advance(1000);
        f.store->startPlaying(f.a);
        QCOMPARE(f.queue(), QStringList { "A" });
        QCOMPARE(PlayQueue::existing(f.context.get(), QStringLiteral("A"))->addedReason(), QStringLiteral("manual"));
        QCOMPARE(f.a->lastPlayedAt(), f.clock.now());
        QCOMPARE(f.lastOpened(), QUrl(QStringLiteral("https://audio.example/a.mp3")));
        // The first recorded call already carries the saved 300 s, so the position is handed over
        // from the outset and not by a later seek.
        QCOMPARE(f.backend->calls.first().value, 300.0);
        QCOMPARE(f.player->currentEpisodeID(), QStringLiteral("A"));
        QVERIFY(f.player->isPlaying());

        // A nearly finished episode starts over.
        f.b->setPlayed(0.995);
        // 5 s of the 900 are left, and at 0.995 played the saved position is ignored: playback
        // begins at 0. Starting B also puts it ahead of A, which stays queued.
        f.b->setPosition(895);
        f.store->startPlaying(f.b);
        QCOMPARE(f.queue(), (QStringList { "B", "A" }));
        QCOMPARE(f.backend->calls.last().name, QStringLiteral("play"));
        QCOMPARE(f.player->currentTime(), 0.0);
    }

    void startPlayingTheLoadedEpisodeResumes()
    {
        PlaybackFixture f;
        f.store->startPlaying(f.a);
        f.backend->land(42);
        // Pausing keeps A loaded, and that is what makes the next startPlaying resume instead of
        // opening the source again.
        f.store->togglePlay(f.a);
        QVERIFY(!f.player->isPlaying());
        f.a->setPosition(500); // not used: the player resumes where it is
        // With the earlier calls gone, the list compared below is exact: a lone "play" proves that
        // nothing was reopened and no seek was sent.
        f.backend->calls.clear();
        f.store->startPlaying(f.a);
        QCOMPARE(f.backend->callNames(), QStringList { "play" });
        QVERIFY(f.player->isPlaying());
    }

    // Each row pairs an address with the state of the local file. An existing file in the audio
    // folder wins over the address; otherwise the https address is used, while ftp, file and empty
    // ones end in the toast.
    void sources_data()
    {
        QTest::addColumn<QString>("audioUrl");
        QTest::addColumn<QString>("localFile"); // "own", "gone", "foreign" or empty
        QTest::addColumn<QString>("opened"); // "file", the address, or empty for "Bad audio URL"

        QTest::newRow("remote") << "https://audio.example/x.mp3"
                                << ""
                                << "https://audio.example/x.mp3";
        QTest::newRow("own download") << "https://audio.example/x.mp3"
                                      << "own"
                                      << "file";
        QTest::newRow("download deleted") << "https://audio.example/x.mp3"
                                          << "gone"
                                          << "https://audio.example/x.mp3";
        QTest::newRow("file outside the audio folder") << "https://audio.example/x.mp3"
                                                       << "foreign"
                                                       << "https://audio.example/x.mp3";
        QTest::newRow("empty address") << ""
                                       << ""
                                       << "";
        QTest::newRow("not http") << "ftp://audio.example/x.mp3"
                                  << ""
                                  << "";
        QTest::newRow("file address from a feed") << "file:///etc/passwd"
                                                  << ""
                                                  << "";
        QTest::newRow("foreign file, no address") << ""
                                                  << "foreign"
                                                  << "";
    }

    void sources()
    {
        QFETCH(QString, audioUrl);
        QFETCH(QString, localFile);
        QFETCH(QString, opened);
        PlaybackFixture f;
        Episode *e = f.addEpisode(f.show, QStringLiteral("X"), 600, audioUrl);
        QString path;
        if (localFile == u"own" || localFile == u"gone")
            path = f.ownAudioFile(QStringLiteral("x.mp3"));
        // The file is created first and then removed, so the folder exists and the file alone is
        // missing.
        if (localFile == u"gone")
            QFile::remove(path);
        if (localFile == u"foreign") {
            // This file really exists, so its location is the reason it is passed over.
            path = QDir(f.dirs.root()).filePath(QStringLiteral("elsewhere.mp3"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (!path.isEmpty()) {
            e->setDownloaded(true);
            e->setLocalFilePath(path);
        }
        // A is queued beforehand so that the rejected rows can show the queue unchanged: a bad
        // source must neither add X nor displace A.
        f.store->enqueue(f.a, QStringLiteral("manual"), true);
        f.store->startPlaying(e);
        if (opened.isEmpty()) {
            QCOMPARE(f.store->toasts().last().message, QStringLiteral("Bad audio URL"));
            QCOMPARE(f.queue(), QStringList { "A" });
            // A rejected source leaves no trace: the backend gets no call and the episode is not
            // stamped as played.
            QVERIFY(f.backend->calls.isEmpty());
            QVERIFY(!e->lastPlayedAt().isValid());
            return;
        }
        QCOMPARE(f.lastOpened(), opened == u"file" ? QUrl::fromLocalFile(path) : QUrl(opened));
    }

    void positionSavesAreThrottled()
    {
        PlaybackFixture f;
        f.store->startPlaying(f.a);
        f.backend->setDuration(600);
        f.backend->land(60); // the first report saves at once
        QCOMPARE(f.a->position(), 60.0);
        QCOMPARE(f.a->played(), 0.1);
        // Both reports fall inside the 5 s window, so the model still holds 60 while the player is
        // already further on.
        f.tickAt(61);
        f.tickAt(62);
        QCOMPARE(f.a->position(), 60.0);
        f.backend->setPosition(65);
        f.clock.advance(3500); // ticks up to 5 s after the first save
        QCOMPARE(f.a->position(), 60.0);
        // These 500 ms complete the window. The save takes the position of that moment, 65, and
        // not the 61 or 62 reported earlier.
        f.clock.advance(500);
        QCOMPARE(f.a->position(), 65.0);

        // Pausing saves at once; the next tick-driven save waits 5 s from the pause.
        f.backend->setPosition(90);
        f.tickAt(90);
        f.store->togglePlay(f.a);
        QCOMPARE(f.a->position(), 90.0);
        f.store->togglePlay(f.a);
        f.tickAt(91);
        QCOMPARE(f.a->position(), 90.0);
        // Ten ticks report 92 to 101. The check asks for anything above 91, since the report that
        // the save catches depends on the tick length.
        for (int i = 0; i < 10; ++i)
            f.tickAt(92 + i);
        QVERIFY(f.a->position() > 91.0);
    }

    void playedFraction()
    {
        PlaybackFixture f;
        // A length of 0 means unknown. The position is still saved, but no fraction can be worked
        // out from it, so the earlier 0.25 has to stay.
        Episode *live = f.addEpisode(f.show, QStringLiteral("L"), 0);
        live->setPlayed(0.25);
        f.store->startPlaying(live);
        f.backend->land(30);
        QCOMPARE(live->position(), 30.0);
        QCOMPARE(live->played(), 0.25); // no duration known anywhere

        f.store->startPlaying(f.a);
        f.clock.advance(5000); // loading saved the previous episode just now
        f.backend->setDuration(600);
        // 700 s of 600 would be about 1.17, so the fraction is capped at 1.
        f.backend->land(700);
        QCOMPARE(f.a->played(), 1.0);
    }

    void endOfTheLastEpisodeStops()
    {
        PlaybackFixture f;
        f.store->startPlaying(f.a);
        f.backend->setDuration(600);
        // The last report is 0.2 s short, yet the model ends at 600 and 1.0: reaching the end
        // writes the full length and not the last report.
        f.backend->land(599.8);
        f.backend->reachEnd();
        QVERIFY(f.queue().isEmpty());
        QVERIFY(f.player->currentEpisodeID().isEmpty());
        QVERIFY(!f.player->isPlaying());
        // The stop report after the end must not make it unfinished again.
        QCOMPARE(f.a->played(), 1.0);
        QCOMPARE(f.a->position(), 600.0);
        QVERIFY(!f.a->isInProgress());
    }

    void endAdvancesTheQueue()
    {
        PlaybackFixture f;
        // B's 450 of 900 s must survive the automatic advance, which opens the next episode at its
        // saved place just as a start by hand does.
        f.b->setPlayed(0.5);
        f.b->setPosition(450);
        f.store->startPlaying(f.a);
        f.store->enqueue(f.b, QStringLiteral("manual"), true);
        f.backend->setDuration(600);
        f.backend->land(599.9);
        f.backend->reachEnd();
        QCOMPARE(f.a->played(), 1.0);
        QCOMPARE(f.queue(), QStringList { "B" });
        QCOMPARE(f.player->currentEpisodeID(), QStringLiteral("B"));
        QCOMPARE(f.lastOpened(), QUrl(QStringLiteral("https://audio.example/b.mp3")));
        QCOMPARE(f.player->currentTime(), 450.0);
        QVERIFY(f.player->isPlaying());

        // Played again from the start, its position counts once more.
        f.store->startPlaying(f.a);
        // Passes the 5 s save window so that the report of 30 is written. 30 / 600 gives 0.05,
        // which replaces the 1.0 left by the end.
        f.clock.advance(5000);
        f.backend->setDuration(600);
        f.backend->land(30);
        QCOMPARE(f.a->position(), 30.0);
        QCOMPARE(f.a->played(), 0.05);
    }

    void clearedQueueOrMissingHeadStops_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("cleared while playing") << true;
        QTest::newRow("head without an episode") << false;
    }

    // Both rows leave nothing to go on to: an empty queue, or an entry G whose episode went with
    // its show. The player stops at G but does not remove it, so G is still queued afterwards.
    void clearedQueueOrMissingHeadStops()
    {
        QFETCH(bool, clear);
        PlaybackFixture f;
        // G gets a show of its own, so that unsubscribing from it leaves the playing A alone.
        Show *other = f.addShow(QStringLiteral("show_other"));
        Episode *gone = f.addEpisode(other, QStringLiteral("G"));
        f.store->startPlaying(f.a);
        f.store->enqueue(gone, QStringLiteral("manual"), true);
        if (clear)
            f.store->clearQueue();
        else
            f.store->unsubscribe(QStringLiteral("show_other"));
        QCOMPARE(f.player->currentEpisodeID(), QStringLiteral("A")); // playback goes on
        f.backend->reachEnd();
        QVERIFY(f.player->currentEpisodeID().isEmpty());
        QCOMPARE(f.queue(), clear ? QStringList() : QStringList { "G" });
    }

    void deletingTheLoadedEpisodeOrItsShowStops_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("stops");
        QTest::newRow("its show unsubscribed") << "show" << true;
        QTest::newRow("the episode deleted") << "episode" << true;
        QTest::newRow("another episode deleted") << "other episode" << false;
        QTest::newRow("another show unsubscribed") << "other show" << false;
    }

    void deletingTheLoadedEpisodeOrItsShowStops()
    {
        QFETCH(QString, deleted);
        QFETCH(bool, stops);
        PlaybackFixture f;
        f.addShow(QStringLiteral("show_other"));
        f.store->startPlaying(f.a);
        f.store->enqueue(f.b, QStringLiteral("manual"), true);
        f.backend->setDuration(600);
        f.backend->land(42);
        MediaCommandsService *media = f.store->mediaCommands();

        if (deleted == u"show") {
            // A and B both belong to this show, so both episodes go; losing the loaded A is what
            // stops the player.
            f.store->unsubscribe(QStringLiteral("show_p"));
        } else if (deleted == u"other show") {
            f.store->unsubscribe(QStringLiteral("show_other"));
        } else {
            // Serves two rows, removing A or B. It goes straight to the context and past the
            // store's own commands, so the player has to react to the deletion itself.
            f.context->remove(deleted == u"episode" ? f.a : f.b);
            f.context->save();
        }

        QCOMPARE(f.player->currentEpisodeID().isEmpty(), stops);
        QCOMPARE(f.player->isPlaying(), !stops);
        // Stopping must also close the source; a player that was merely paused would still have it
        // open.
        QCOMPARE(f.backend->isOpen, !stops);
        QCOMPARE(media->playbackStatus(), stops ? QStringLiteral("Stopped") : QStringLiteral("Playing"));
        // The queue is left to its own rules: the entries stay, without their episodes.
        QCOMPARE(f.queue(), (QStringList { "A", "B" }));
    }

    void nowPlaying()
    {
        PlaybackFixture f;
        MediaCommandsService *media = f.store->mediaCommands();
        QCOMPARE(media->playbackStatus(), QStringLiteral("Stopped"));
        f.store->startPlaying(f.a);
        QCOMPARE(media->playbackStatus(), QStringLiteral("Playing"));
        QCOMPARE(media->metadata().value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Episode A"));
        QCOMPARE(media->metadata().value(QStringLiteral("xesam:artist")).toStringList(),
            QStringList { QStringLiteral("Playback Show") });
        // MPRIS gives lengths in microseconds, so 600 s becomes 600 × 1,000,000.
        QCOMPARE(media->metadata().value(QStringLiteral("mpris:length")).toLongLong(), 600'000'000LL);

        f.store->togglePlay(f.a);
        QCOMPARE(media->playbackStatus(), QStringLiteral("Paused"));
        f.store->togglePlay(f.a);
        f.backend->setDuration(600);
        f.backend->land(10); // a tick publishes the state again
        QCOMPARE(media->playbackStatus(), QStringLiteral("Playing"));

        // Only A is queued, so its end leads to Stopped and an empty title instead of the next
        // episode.
        f.backend->reachEnd();
        QCOMPARE(media->playbackStatus(), QStringLiteral("Stopped"));
        QVERIFY(media->metadata().value(QStringLiteral("xesam:title")).toString().isEmpty());
    }

    void unplayableSourceIsTold()
    {
        PlaybackFixture f;
        f.store->startPlaying(f.a);
        // The engine's own text does not reach the user: the toast has a fixed wording whatever
        // the reason.
        f.backend->fail(QStringLiteral("unrecognized file format"));
        QVERIFY(!f.player->isPlaying());
        QCOMPARE(f.store->toasts().last().message, QStringLiteral("The audio could not be played."));
    }
};

// The Q_OBJECT class is defined in this .cpp and not in a header, so the moc output has to be
// included after it.
TUVO_TEST_MAIN(TestPlayback)
#include "tst_playback.moc"
