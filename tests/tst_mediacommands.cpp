/*
 * Drives the player's MPRIS service over a real bus and checks both directions: commands sent by
 * playerctl or by raw D-Bus calls must arrive as player actions, and player changes must arrive as
 * bus signals. The smaller tests use a Rig, a service hooked to a player with a fake backend,
 * while the transition table goes through the stores of an AppStoreFixture. There, a BusListener
 * on a second, named connection turns incoming signals into the strings that the expected lists
 * are written in. Service and listener share one thread, so the event loop has to run before a
 * signal can be checked. Tests that need a bus skip themselves without one.
 */
#include "AppStoreFixture.h"
#include "FakePlayer.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Playback/MediaCommandsService.h"
#include "PrivateSessionBus.h"
#include "Stores/AppStore.h"
#include "TempDataDirs.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>

// Records what the desktop side sees on the bus: the changes as they come, and each of them written out
// in order ("Metadata=<episode id>:<title>|<artist>|<length> PlaybackStatus=Playing", "Seeked=<s>").
class BusListener : public QObject
{
    Q_OBJECT
public:
    // One map per PropertiesChanged signal, so a test can count the signals and see which keys
    // travelled together.
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;
    // Both kinds of signal in one list, because the order between a property change and a seek
    // can't be read from the two lists above.
    QStringList told;

    // Properties other than Metadata go through QVariant's own conversion, so a rate of 1.5
    // becomes "Rate=1.5".
    static QString written(const QString &key, const QVariant &value)
    {
        if (key != u"Metadata")
            return key + QLatin1Char('=') + value.toString();
        // A map nested in the changed properties arrives still marshalled, so it has to be cast
        // before its keys can be read.
        const QVariantMap meta = qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        const QString track = qdbus_cast<QDBusObjectPath>(meta.value(QStringLiteral("mpris:trackid"))).path();
        // The map sent with nothing loaded still has a track id, as publishesPositionAndMetadata
        // checks, so the missing title is what tells it apart.
        if (!meta.contains(QStringLiteral("xesam:title")))
            return QStringLiteral("Metadata=none");
        // Accepts the artist list marshalled or already unpacked; toStringList on a marshalled
        // value would give an empty list.
        const QVariant artist = meta.value(QStringLiteral("xesam:artist"));
        const QStringList artists = artist.canConvert<QDBusArgument>()
            ? qdbus_cast<QStringList>(artist.value<QDBusArgument>())
            : artist.toStringList();
        // The last part of the track path is the episode id in hex, since an object path takes
        // only letters, digits and underscores: a path ending in "/41" gives "A". The first arg
        // call fills %1 to %3 at once and leaves %4 for the length, which comes in microseconds,
        // so 603500000 is written as 603.5.
        return QStringLiteral("Metadata=%1:%2|%3|%4")
            .arg(QString::fromUtf8(QByteArray::fromHex(track.section(QLatin1Char('/'), -1).toLatin1())),
                meta.value(QStringLiteral("xesam:title")).toString(), artists.join(QLatin1Char(',')))
            .arg(meta.value(QStringLiteral("mpris:length")).toLongLong() / 1e6);
    }

public slots:
    // The three parameters follow the D-Bus signal: interface, changed values, invalidated names.
    // The connect calls spell out the same signature as a string, so the two must change together.
    void propertiesChanged(const QString &, const QVariantMap &changed, const QStringList &)
    {
        changes.append(changed);
        QStringList parts;
        // QVariantMap iterates in key order, which puts Metadata before PlaybackStatus whatever
        // order they changed in. The expected strings rely on that.
        for (auto it = changed.begin(); it != changed.end(); ++it)
            parts.append(written(it.key(), it.value()));
        told.append(parts.join(QLatin1Char(' ')));
    }
    // MPRIS gives positions in microseconds: 120000000 is written as "Seeked=120".
    void seeked(qlonglong position)
    {
        seeks.append(position);
        told.append(QStringLiteral("Seeked=%1").arg(position / 1e6));
    }
};

// MPRIS on the private session bus of scripts/test, driven by playerctl as a desktop would.
class TestMediaCommands : public QObject
{
    Q_OBJECT

private:
    // A service hooked to a player that holds an 1800 s episode, paused at the given second, with
    // an empty record of backend calls.
    struct Rig : FakePlayer
    {
        // As a member of the derived struct the service is destroyed before the FakePlayer base,
        // so the player it is hooked to outlives it.
        MediaCommandsService service;

        explicit Rig(double at = 10)
        {
            // Hooked up before the load, so the service meets the episode as a change, as it would
            // in use.
            service.hookUp(&player);
            player.load({ QStringLiteral("show_1_ep_2"), QStringLiteral("Episode title"), QStringLiteral("show_1"),
                            QStringLiteral("Show title"), {}, 1800 },
                QUrl(QStringLiteral("https://cdn.example.org/a.mp3")), 0);
            // The load asked for second 0. The backend then reports the length and lands at the
            // second the test wants, and that becomes the player's position.
            backend->setDuration(1800);
            backend->land(at);
            // Forgets what the set-up asked of the backend, so that a test counting calls sees
            // those of its own command.
            backend->calls.clear();
            // What the desktop is told of the load goes out now, before a test listens.
            QCoreApplication::processEvents();
        }
    };

    // playerctl knows a player by what follows "org.mpris.MediaPlayer2." in its bus name, so a
    // service under an instance name is reached by passing that longer name.
    static QString playerctl(const QStringList &args, const QString &player = QStringLiteral("tuvo"))
    {
        return PrivateSessionBus::playerctl(player, args);
    }

    // Qt opens the shared session connection on first use and keeps it for the process, so the
    // private bus has to exist before this is first called. initTestCase sees to that.
    static bool haveBus() { return QDBusConnection::sessionBus().isConnected(); }

    // Stays null in the child process, where resetting it at the end does nothing.
    std::unique_ptr<PrivateSessionBus> m_bus;

private slots:
    void initTestCase()
    {
        // The child of withoutASessionBusSaysSoOnce runs with no bus at all.
        if (!qEnvironmentVariableIsSet("TUVO_TEST_WITHOUT_BUS"))
            m_bus = std::make_unique<PrivateSessionBus>();
    }

    void cleanupTestCase() { m_bus.reset(); }

    // The Rig starts paused, so the first play-pause must start and the second must stop. The
    // separate play and pause commands are then tried from the opposite state.
    void playPauseToggles()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        Rig rig;
        QVERIFY(rig.service.hasRemoteCommands());
        playerctl({ QStringLiteral("play-pause") });
        // The command crosses the bus, so the player may change after playerctl has returned; the
        // QTRY macro keeps the event loop running until it does.
        QTRY_VERIFY(rig.player.isPlaying());
        playerctl({ QStringLiteral("play-pause") });
        QTRY_VERIFY(!rig.player.isPlaying());
        playerctl({ QStringLiteral("play") });
        QTRY_VERIFY(rig.player.isPlaying());
        playerctl({ QStringLiteral("pause") });
        QTRY_VERIFY(!rig.player.isPlaying());
    }

    // The columns are playerctl's arguments, the second the player stands at, and the target and
    // tolerance that the backend must be asked for.
    void skipsAndPositions_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("tolerance");
        const double skip = AudioPlayerStore::skipTolerance();
        // 10 + 30 = 40, passed on with the skip tolerance.
        QTest::newRow("next skips forward 30 s") << QStringList { QStringLiteral("next") } << 10.0 << 40.0 << skip;
        QTest::newRow("previous skips back 15 s") << QStringList { QStringLiteral("previous") } << 40.0 << 25.0 << skip;
        // 10 - 15 would be -5, so the target is held at 0.
        QTest::newRow("previous at 10 s goes to 0")
            << QStringList { QStringLiteral("previous") } << 10.0 << 0.0 << skip;
        // The size of a relative seek is not used, only its direction: "5+" at 10 s goes to 10 +
        // 30 = 40, and "5-" at 40 s goes to 40 - 15 = 25, just as next and previous do.
        QTest::newRow("seek forward by any amount")
            << QStringList { QStringLiteral("position"), QStringLiteral("5+") } << 10.0 << 40.0 << skip;
        QTest::newRow("seek back by any amount")
            << QStringList { QStringLiteral("position"), QStringLiteral("5-") } << 40.0 << 25.0 << skip;
        // An absolute position is taken at its word and with tolerance 0, unlike the skips.
        QTest::newRow("set position is exact")
            << QStringList { QStringLiteral("position"), QStringLiteral("100") } << 10.0 << 100.0 << 0.0;
    }
    void skipsAndPositions()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        QFETCH(QStringList, command);
        QFETCH(double, at);
        QFETCH(double, target);
        QFETCH(double, tolerance);
        Rig rig(at);
        playerctl(command);
        // Exactly one call: a command handled twice, or a skip made of two seeks, would fail here.
        QTRY_COMPARE(rig.backend->calls.size(), 1);
        QCOMPARE(rig.backend->calls[0].name, QStringLiteral("seek"));
        QCOMPARE(rig.backend->calls[0].value, target);
        QCOMPARE(rig.backend->calls[0].tolerance, tolerance);
        // The player already reports the target, although the test has not had the backend land
        // there.
        QCOMPARE(rig.player.currentTime(), target);
    }

    void publishesPositionAndMetadata()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        Rig rig(123.5);
        QCOMPARE(playerctl({ QStringLiteral("position") }).toDouble(), 123.5);
        // The show title goes out as the artist, and 1800 s become 1800000000 microseconds.
        QCOMPARE(playerctl({ QStringLiteral("metadata"), QStringLiteral("--format"),
                     QStringLiteral("{{xesam:title}}|{{xesam:artist}}|{{mpris:length}}") }),
            QStringLiteral("Episode title|Show title|1800000000"));
        QCOMPARE(playerctl({ QStringLiteral("status") }), QStringLiteral("Paused"));
        rig.player.play();
        // Asked directly after play(), with no wait: a query has to give the present state even
        // though change signals are held back to the end of the turn.
        QCOMPARE(playerctl({ QStringLiteral("status") }), QStringLiteral("Playing"));
        rig.player.teardown();
        QCOMPARE(playerctl({ QStringLiteral("status") }), QStringLiteral("Stopped"));
        // Title, artist and length must be gone after teardown, or a desktop would go on showing
        // an episode that is no longer loaded.
        QCOMPARE(rig.service.metadata().keys(), QStringList { QStringLiteral("mpris:trackid") });
    }

    void signalsOnlyRealChanges()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        Rig rig;
        // The second connection plays the part of the desktop. It has to be disconnected by name
        // at the end, because connectToBus hands back an existing connection of the same name
        // instead of opening a new one.
        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
        BusListener listener;
        const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
        QVERIFY(desktop.connect(MediaCommandsService::busName(), path,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), &listener,
            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        QVERIFY(desktop.connect(MediaCommandsService::busName(), path, QStringLiteral("org.mpris.MediaPlayer2.Player"),
            QStringLiteral("Seeked"), &listener, SLOT(seeked(qlonglong))));

        // Played, paused and played again within one turn: the desktop hears the one change that remains.
        rig.player.play();
        rig.player.pause();
        rig.player.play();
        // One signal with one key: the metadata did not change, so it must not be sent again along
        // with the status.
        QTRY_COMPARE(listener.changes.size(), 1);
        QCOMPARE(listener.changes[0].keys(), QStringList { QStringLiteral("PlaybackStatus") });

        rig.player.commitSeek(61.25);
        // 61.25 s in microseconds.
        QTRY_COMPARE(listener.seeks, QList<qlonglong> { 61250000 });

        // A position meant for another track is dropped. (Asynchronous: this thread serves the call.)
        QDBusMessage call = QDBusMessage::createMethodCall(MediaCommandsService::busName(), path,
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("SetPosition"));
        // Track ids end in the hex of the episode id, so "00" can't be that of the loaded
        // "show_1_ep_2".
        call << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/tuvo/track/00")))
             << qlonglong(5000000);
        // The seek to 61.25 was recorded too; without this the check for an empty list below would
        // fail for the wrong reason.
        rig.backend->calls.clear();
        QDBusPendingCallWatcher answer(desktop.asyncCall(call));
        QSignalSpy answered(&answer, &QDBusPendingCallWatcher::finished);
        QVERIFY(answered.wait(5000));
        // A position for another track is ignored, not refused: the caller still gets an ordinary
        // reply.
        QVERIFY(!answer.isError());
        // Leaves time for a seek that was wrongly let through to show up in the record.
        QTest::qWait(50);
        QVERIFY(rig.backend->calls.isEmpty());
        // Still the one change from playing: the seek was told through Seeked and not through
        // PropertiesChanged.
        QCOMPARE(listener.changes.size(), 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }

    void theDesktopCanNameAndRaiseThePlayer()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        Rig rig;
        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
        // Asynchronous: this thread serves the calls.
        const auto ask = [&](const QString &interface, const QString &method, const QVariantList &args) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                MediaCommandsService::busName(), QStringLiteral("/org/mpris/MediaPlayer2"), interface, method);
            call.setArguments(args);
            QDBusPendingCallWatcher answer(desktop.asyncCall(call));
            QSignalSpy answered(&answer, &QDBusPendingCallWatcher::finished);
            // The result needs no check here: if nothing came in time, reply() gives a message
            // that is not a ReplyMessage, and the callers compare the type.
            answered.wait(5000);
            return answer.reply();
        };
        const QDBusMessage props = ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
            { QStringLiteral("org.mpris.MediaPlayer2") });
        QCOMPARE(props.type(), QDBusMessage::ReplyMessage);
        // GetAll answers with a single map as its first argument, still marshalled.
        const QVariantMap root = qdbus_cast<QVariantMap>(props.arguments().at(0));
        QCOMPARE(root.value(QStringLiteral("DesktopEntry")).toString(), QStringLiteral("app.tuvo.Tuvo"));
        QCOMPARE(root.value(QStringLiteral("Identity")).toString(), QStringLiteral("Tuvo"));
        // CanRaise goes with the Raise call tested below; CanQuit tells the desktop not to offer
        // quitting.
        QCOMPARE(root.value(QStringLiteral("CanRaise")).toBool(), true);
        QCOMPARE(root.value(QStringLiteral("CanQuit")).toBool(), false);

        // Set up before the call, since the signal can be emitted while ask() is still waiting for
        // its answer.
        QSignalSpy raised(&rig.service, &MediaCommandsService::raiseRequested);
        QCOMPARE(ask(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"), {}).type(),
            QDBusMessage::ReplyMessage);
        QTRY_COMPARE(raised.count(), 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }

    void takesAnInstanceNameWhenThePlainOneIsHeld()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        // Holding the plain name on another connection makes the service's own attempt at it fail.
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        QVERIFY(other.registerService(MediaCommandsService::busName()));
        {
            Rig rig;
            // The process id keeps instance names apart: with process id 4242 the name ends in
            // ".instance4242".
            QCOMPARE(rig.service.registeredBusName(),
                MediaCommandsService::busName() + QStringLiteral(".instance")
                    + QString::number(QCoreApplication::applicationPid()));
            // The default name "tuvo" would address the connection that merely holds the plain
            // name, so the command has to carry the full instance name.
            playerctl({ QStringLiteral("play") },
                QStringLiteral("tuvo.instance") + QString::number(QCoreApplication::applicationPid()));
            QTRY_VERIFY(rig.player.isPlaying());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

    void hookingUpTwiceInstallsNothingMore()
    {
        Rig rig;
        // The Rig has already hooked up once with this same player.
        rig.service.hookUp(&rig.player);
        QVERIFY(rig.service.isHookedUp());
        if (haveBus())
            QVERIFY(rig.service.hasRemoteCommands());
        rig.player.commitSeek(5);
        // Created between the two seeks, so it counts the second alone. A doubled connection would
        // make that 2. The count is read without waiting, so the signal has to be emitted within
        // commitSeek, bus or no bus.
        QSignalSpy seeks(&rig.service, &MediaCommandsService::seeked);
        rig.player.commitSeek(6);
        QCOMPARE(seeks.count(), 1);
    }

    // What the desktop is told as the listener goes, step by step, through the real stores: every step
    // reaches it as one change, and every title it is shown is the one of the episode in the player.
    void theDesktopHearsEachTransitionOnce_data()
    {
        QTest::addColumn<QString>("before"); // "", "A playing", "A paused", "A playing, B queued"
        // The test body matches these strings word for word. A step that no branch knows does
        // nothing, so a misspelt one shows up as an empty list of changes.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("told");
        // In the form that BusListener::written gives: id, title, show and length in seconds.
        const QString a = QStringLiteral("Metadata=A:Episode A|Playback Show|600");
        const QString b = QStringLiteral("Metadata=B:Episode B|Playback Show|900");
        // Two properties in one string mean that they came in one signal.
        QTest::newRow("first play") << ""
                                    << "play A" << QStringList { a + QStringLiteral(" PlaybackStatus=Playing") };
        // The feed's 600 s are told first, and the audio's own length follows as a second change
        // with Metadata alone.
        QTest::newRow("first play, the audio longer than its feed says")
            << ""
            << "play A, its audio 603.5 s"
            << QStringList { a + QStringLiteral(" PlaybackStatus=Playing"),
                   QStringLiteral("Metadata=A:Episode A|Playback Show|603.5") };
        // No PlaybackStatus here, because the player was playing before and still is.
        QTest::newRow("A to B while playing") << "A playing"
                                              << "play B" << QStringList { b };
        QTest::newRow("pause") << "A playing"
                               << "pause" << QStringList { QStringLiteral("PlaybackStatus=Paused") };
        QTest::newRow("resume") << "A paused"
                                << "play A" << QStringList { QStringLiteral("PlaybackStatus=Playing") };
        QTest::newRow("seek") << "A playing"
                              << "seek 120" << QStringList { QStringLiteral("Seeked=120") };
        QTest::newRow("rate") << "A playing"
                              << "rate 1.5" << QStringList { QStringLiteral("Rate=1.5") };
        // The queue moves straight on to B; a Paused or Stopped in between would add an entry and
        // fail the row.
        QTest::newRow("end, B next in the queue") << "A playing, B queued"
                                                  << "end" << QStringList { b };
        QTest::newRow("end of the last") << "A playing"
                                         << "end"
                                         << QStringList { QStringLiteral("Metadata=none PlaybackStatus=Stopped") };
        // X is shown as playing before its audio is known to fail. The way back to A restores
        // episode and paused state in one change.
        QTest::newRow("a failed load, back to A paused")
            << "A paused"
            << "play X, its audio fails"
            << QStringList { QStringLiteral("Metadata=X:Episode X|Playback Show|300 PlaybackStatus=Playing"),
                   a + QStringLiteral(" PlaybackStatus=Paused") };
        // The status stays Playing from A through X to B as far as the desktop hears, so both
        // changes carry Metadata alone.
        QTest::newRow("a failed load at the queue's end, on to B")
            << "A playing, B queued"
            << "queue X after A, end, its audio fails"
            << QStringList { QStringLiteral("Metadata=X:Episode X|Playback Show|300"), b };
        // Unsubscribing from the show of the playing episode looks the same to the desktop as the
        // end of the last episode.
        QTest::newRow("stop") << "A playing"
                              << "unsubscribe"
                              << QStringList { QStringLiteral("Metadata=none PlaybackStatus=Stopped") };
    }
    void theDesktopHearsEachTransitionOnce()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        QFETCH(QString, before);
        QFETCH(QString, step);
        QFETCH(QStringList, told);
        AppStoreFixture f;
        MediaCommandsService *media = f.store->mediaCommands();
        QVERIFY(media->hasRemoteCommands());
        Show *show = f.addShow(QStringLiteral("show_p"), QStringLiteral("Playback Show"));
        Episode *a = f.addEpisode(show, QStringLiteral("A"), 600, QStringLiteral("https://audio.example/a.mp3"));
        Episode *b = f.addEpisode(show, QStringLiteral("B"), 900, QStringLiteral("https://audio.example/b.mp3"));
        Episode *x = f.addEpisode(show, QStringLiteral("X"), 300, QStringLiteral("https://audio.example/x.mp3"));

        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
        BusListener listener;
        const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
        QVERIFY(desktop.connect(media->registeredBusName(), path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), &listener,
            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        QVERIFY(desktop.connect(media->registeredBusName(), path, QStringLiteral("org.mpris.MediaPlayer2.Player"),
            QStringLiteral("Seeked"), &listener, SLOT(seeked(qlonglong))));
        // Everything the player sent before its answer to a call of the desktop's has reached the desktop.
        const auto settle = [&] {
            QDBusMessage call = QDBusMessage::createMethodCall(media->registeredBusName(), path,
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            call << QStringLiteral("org.mpris.MediaPlayer2.Player") << QStringLiteral("PlaybackStatus");
            QDBusPendingCallWatcher answer(desktop.asyncCall(call));
            QSignalSpy answered(&answer, &QDBusPendingCallWatcher::finished);
            QVERIFY2(answered.wait(5000), "the player answers the desktop");
            // Lets whatever is still queued for the listener run before its list is read.
            QCoreApplication::processEvents();
        };
        // Plays the engine's part after a load or a seek: the length first, then the position
        // reached.
        const auto land = [&](double at, double length) {
            f.backend->setDuration(length);
            f.backend->land(at);
        };

        // The non-empty starting states share this first step, and the two conditions below add
        // the pause or the queue entry. The 42 s matter later: a failed load must bring A back to
        // that place.
        if (before.startsWith(u"A")) {
            f.store->startPlaying(a);
            land(42, 600);
        }
        if (before == u"A paused")
            f.store->togglePlay(a);
        if (before.endsWith(u"B queued"))
            f.store->enqueue(b, QStringLiteral("manual"), true);
        // The set-up's own signals must have arrived before the list is cleared, or they would be
        // counted as part of the step.
        settle();
        listener.told.clear();

        if (step == u"play A") {
            f.store->startPlaying(a);
            land(0, 600);
        } else if (step == u"play A, its audio 603.5 s") {
            f.store->startPlaying(a);
            // Lets the change with the feed's length go out first. Without this, 600 and 603.5
            // would fall into one turn and be told as one change.
            settle();
            land(0, 603.5);
        } else if (step == u"play B") {
            f.store->startPlaying(b);
            land(0, 900);
        } else if (step == u"pause") {
            f.store->togglePlay(a);
        } else if (step == u"seek 120") {
            f.player->commitSeek(120);
            // The backend arriving where the seek asked must not be told as a second seek.
            land(120, 600);
        } else if (step == u"rate 1.5") {
            f.store->choosePlaybackRate(1.5);
        } else if (step == u"end") {
            f.backend->reachEnd();
            // With B queued, reachEnd has already made it the current episode, and it needs its
            // landing. After the last episode nothing is loaded, so there is nothing to land.
            if (f.player->currentEpisodeID() == u"B")
                land(0, 900);
        } else if (step == u"play X, its audio fails") {
            f.store->startPlaying(x);
            // X has to be seen by the desktop before it fails, otherwise the row's first entry
            // would be lost.
            settle();
            f.backend->fail(QStringLiteral("HTTP error 404 Not Found"));
            // The player has gone back to A, so the backend lands at A's old position and length.
            land(42, 600);
        } else if (step == u"queue X after A, end, its audio fails") {
            f.store->playNext(x, QStringLiteral("manual"), true);
            f.backend->reachEnd();
            settle();
            f.backend->fail(QStringLiteral("HTTP error 404 Not Found"));
            // The failure moved the queue on to B, which lands with its own length.
            land(0, 900);
        } else if (step == u"unsubscribe") {
            f.store->unsubscribe(QStringLiteral("show_p"));
        }
        settle();
        // The whole list is compared, so an extra, missing, split or reordered change fails the
        // row.
        QCOMPARE(listener.told, told);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }

    void withoutASessionBusSaysSoOnce()
    {
        // Qt keeps one session connection per process, so this process can't be taken off the bus
        // once connected. It runs itself again with an address that leads nowhere, and the child
        // takes the lower half of this function.
        if (haveBus()) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
            env.insert(QStringLiteral("TUVO_TEST_WITHOUT_BUS"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
            // The warning goes to the test log there, on standard output.
            child.setProcessChannelMode(QProcess::MergedChannels);
            // Naming the function makes the child run this one test, with initTestCase and
            // cleanupTestCase around it.
            child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("withoutASessionBusSaysSoOnce") });
            QVERIFY(child.waitForFinished(20000));
            // Qt Test returns the number of failed checks, so 0 means that the checks below held
            // in the child.
            QCOMPARE(child.exitCode(), 0);
            const QString log = QString::fromUtf8(child.readAll());
            QCOMPARE(log.count(QStringLiteral("no D-Bus session bus")), 1);
            return;
        }
        // Two services, so that a warning printed per service would appear twice in the log and
        // fail the count above.
        Rig first;
        Rig second;
        QVERIFY(!first.service.hasRemoteCommands());
        QVERIFY(!second.service.hasRemoteCommands());
        QVERIFY(first.service.isHookedUp());
        // Everything else still works without the bus.
        first.service.playPause();
        QTRY_VERIFY(first.player.isPlaying());
    }
};

TUVO_TEST_MAIN(TestMediaCommands)
#include "tst_mediacommands.moc"
