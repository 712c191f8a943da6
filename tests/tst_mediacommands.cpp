#include "FakePlayer.h"
#include "Playback/MediaCommandsService.h"
#include "PrivateSessionBus.h"
#include "TempDataDirs.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>

// Records what the desktop side sees on the bus.
class BusListener : public QObject
{
    Q_OBJECT
public:
    QList<QVariantMap> changes;
    QList<qlonglong> seeks;

public slots:
    void propertiesChanged(const QString &, const QVariantMap &changed, const QStringList &)
    {
        changes.append(changed);
    }
    void seeked(qlonglong position) { seeks.append(position); }
};

// MPRIS on the private session bus of scripts/test, driven by playerctl as a desktop would.
class TestMediaCommands : public QObject
{
    Q_OBJECT

private:
    struct Rig : FakePlayer
    {
        MediaCommandsService service;

        explicit Rig(double at = 10)
        {
            service.hookUp(&player);
            player.load(QStringLiteral("show_1_ep_2"), QUrl(QStringLiteral("https://cdn.example.org/a.mp3")), 0);
            backend->setDuration(1800);
            backend->land(at);
            service.setCurrentTitle(QStringLiteral("Episode title"));
            service.setCurrentArtist(QStringLiteral("Show title"));
            service.setNowPlaying({ QStringLiteral("Episode title"), QStringLiteral("Show title"), 1800 },
                MediaCommandsService::PlaybackState::Paused);
            backend->calls.clear();
        }
    };

    static QString playerctl(const QStringList &args, const QString &player = QStringLiteral("tuvo"))
    {
        return PrivateSessionBus::playerctl(player, args);
    }

    static bool haveBus() { return QDBusConnection::sessionBus().isConnected(); }

    std::unique_ptr<PrivateSessionBus> m_bus;

private slots:
    void initTestCase()
    {
        // The child of withoutASessionBusSaysSoOnce runs with no bus at all.
        if (!qEnvironmentVariableIsSet("TUVO_TEST_WITHOUT_BUS"))
            m_bus = std::make_unique<PrivateSessionBus>();
    }

    void cleanupTestCase() { m_bus.reset(); }

    void playPauseToggles()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        Rig rig;
        QVERIFY(rig.service.hasRemoteCommands());
        playerctl({ QStringLiteral("play-pause") });
        QTRY_VERIFY(rig.player.isPlaying());
        playerctl({ QStringLiteral("play-pause") });
        QTRY_VERIFY(!rig.player.isPlaying());
        playerctl({ QStringLiteral("play") });
        QTRY_VERIFY(rig.player.isPlaying());
        playerctl({ QStringLiteral("pause") });
        QTRY_VERIFY(!rig.player.isPlaying());
    }

    void skipsAndPositions_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("tolerance");
        const double skip = AudioPlayerStore::skipTolerance();
        QTest::newRow("next skips forward 30 s") << QStringList { QStringLiteral("next") } << 10.0 << 40.0 << skip;
        QTest::newRow("previous skips back 15 s") << QStringList { QStringLiteral("previous") } << 40.0 << 25.0 << skip;
        QTest::newRow("previous at 10 s goes to 0")
            << QStringList { QStringLiteral("previous") } << 10.0 << 0.0 << skip;
        QTest::newRow("seek forward by any amount")
            << QStringList { QStringLiteral("position"), QStringLiteral("5+") } << 10.0 << 40.0 << skip;
        QTest::newRow("seek back by any amount")
            << QStringList { QStringLiteral("position"), QStringLiteral("5-") } << 40.0 << 25.0 << skip;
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
        QTRY_COMPARE(rig.backend->calls.size(), 1);
        QCOMPARE(rig.backend->calls[0].name, QStringLiteral("seek"));
        QCOMPARE(rig.backend->calls[0].value, target);
        QCOMPARE(rig.backend->calls[0].tolerance, tolerance);
        QCOMPARE(rig.player.currentTime(), target);
    }

    void publishesPositionAndMetadata()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        Rig rig(123.5);
        QCOMPARE(playerctl({ QStringLiteral("position") }).toDouble(), 123.5);
        QCOMPARE(playerctl({ QStringLiteral("metadata"), QStringLiteral("--format"),
                     QStringLiteral("{{xesam:title}}|{{xesam:artist}}|{{mpris:length}}") }),
            QStringLiteral("Episode title|Show title|1800000000"));
        QCOMPARE(playerctl({ QStringLiteral("status") }), QStringLiteral("Paused"));

        rig.service.setNowPlaying({ QStringLiteral("Episode title"), QStringLiteral("Show title"), 1800 },
            MediaCommandsService::PlaybackState::Playing);
        QCOMPARE(playerctl({ QStringLiteral("status") }), QStringLiteral("Playing"));
        rig.service.clearNowPlaying();
        QCOMPARE(playerctl({ QStringLiteral("status") }), QStringLiteral("Stopped"));

        // A stored length that is no number of seconds shows as the longest one the bus can be given.
        rig.service.setNowPlaying(
            { QStringLiteral("Episode title"), QStringLiteral("Show title"), std::numeric_limits<double>::infinity() },
            MediaCommandsService::PlaybackState::Paused);
        QCOMPARE(rig.service.metadata().value(QStringLiteral("mpris:length")).toLongLong(), qint64(1e15));
    }

    void signalsOnlyRealChanges()
    {
        if (!haveBus())
            QSKIP("needs a session bus");
        Rig rig;
        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
        BusListener listener;
        const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
        QVERIFY(desktop.connect(MediaCommandsService::busName(), path,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), &listener,
            SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        QVERIFY(desktop.connect(MediaCommandsService::busName(), path, QStringLiteral("org.mpris.MediaPlayer2.Player"),
            QStringLiteral("Seeked"), &listener, SLOT(seeked(qlonglong))));

        const MediaCommandsService::NowPlayingInfo info { QStringLiteral("Episode title"), QStringLiteral("Show title"),
            1800 };
        rig.service.setNowPlaying(info, MediaCommandsService::PlaybackState::Playing);
        rig.service.setNowPlaying(info, MediaCommandsService::PlaybackState::Playing);
        QTRY_COMPARE(listener.changes.size(), 1);
        QCOMPARE(listener.changes[0].keys(), QStringList { QStringLiteral("PlaybackStatus") });

        rig.player.commitSeek(61.25);
        QTRY_COMPARE(listener.seeks, QList<qlonglong> { 61250000 });

        // A position meant for another track is dropped. (Asynchronous: this thread serves the call.)
        QDBusMessage call = QDBusMessage::createMethodCall(MediaCommandsService::busName(), path,
            QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("SetPosition"));
        call << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/tuvo/track/00")))
             << qlonglong(5000000);
        rig.backend->calls.clear();
        QDBusPendingCallWatcher answer(desktop.asyncCall(call));
        QSignalSpy answered(&answer, &QDBusPendingCallWatcher::finished);
        QVERIFY(answered.wait(5000));
        QVERIFY(!answer.isError());
        QTest::qWait(50);
        QVERIFY(rig.backend->calls.isEmpty());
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
            answered.wait(5000);
            return answer.reply();
        };
        const QDBusMessage props = ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
            { QStringLiteral("org.mpris.MediaPlayer2") });
        QCOMPARE(props.type(), QDBusMessage::ReplyMessage);
        const QVariantMap root = qdbus_cast<QVariantMap>(props.arguments().at(0));
        QCOMPARE(root.value(QStringLiteral("DesktopEntry")).toString(), QStringLiteral("app.tuvo.Tuvo"));
        QCOMPARE(root.value(QStringLiteral("Identity")).toString(), QStringLiteral("Tuvo"));
        QCOMPARE(root.value(QStringLiteral("CanRaise")).toBool(), true);
        QCOMPARE(root.value(QStringLiteral("CanQuit")).toBool(), false);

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
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        QVERIFY(other.registerService(MediaCommandsService::busName()));
        {
            Rig rig;
            QCOMPARE(rig.service.registeredBusName(),
                MediaCommandsService::busName() + QStringLiteral(".instance")
                    + QString::number(QCoreApplication::applicationPid()));
            playerctl({ QStringLiteral("play") },
                QStringLiteral("tuvo.instance") + QString::number(QCoreApplication::applicationPid()));
            QTRY_VERIFY(rig.player.isPlaying());
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

    void hookingUpTwiceInstallsNothingMore()
    {
        Rig rig;
        rig.service.hookUp(&rig.player);
        QVERIFY(rig.service.isHookedUp());
        if (haveBus())
            QVERIFY(rig.service.hasRemoteCommands());
        rig.player.commitSeek(5);
        QSignalSpy seeks(&rig.service, &MediaCommandsService::seeked);
        rig.player.commitSeek(6);
        QCOMPARE(seeks.count(), 1);
    }

    void withoutASessionBusSaysSoOnce()
    {
        if (haveBus()) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
            env.insert(QStringLiteral("TUVO_TEST_WITHOUT_BUS"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
            // The warning goes to the test log there, on standard output.
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("withoutASessionBusSaysSoOnce") });
            QVERIFY(child.waitForFinished(20000));
            QCOMPARE(child.exitCode(), 0);
            const QString log = QString::fromUtf8(child.readAll());
            QCOMPARE(log.count(QStringLiteral("no D-Bus session bus")), 1);
            return;
        }
        Rig first;
        Rig second;
        QVERIFY(!first.service.hasRemoteCommands());
        QVERIFY(!second.service.hasRemoteCommands());
        QVERIFY(first.service.isHookedUp());
        // Everything else still works without the bus.
        first.service.setNowPlaying({}, MediaCommandsService::PlaybackState::Playing);
        first.service.playPause();
        QTRY_VERIFY(first.player.isPlaying());
    }
};

TUVO_TEST_MAIN(TestMediaCommands)
#include "tst_mediacommands.moc"
