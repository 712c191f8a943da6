/*
 * Drives one player from two sides, the QML dock and playerctl over D-Bus, and checks that each
 * side shows what the other did. Every test builds a Rig with an episode already playing at 10 s
 * of 600, while the private bus is shared by the whole run. Commands sent through playerctl are
 * awaited on the dock with QTRY_COMPARE, whereas the dock's own clicks show there at once.
 */
#include "DockWindow.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Playback/AudioPlayerStore.h"
#include "Playback/MediaCommandsService.h"
#include "PrivateSessionBus.h"
#include "QmlFixture.h"
#include "Stores/AppStore.h"
#include "TempDataDirs.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QQuickItem>
#include <QtTest>
#include <memory>

// The dock and the desktop's player controls (MPRIS on a private session bus, driven by playerctl) show
// the same player: a command from either side shows on both.
class TestPlayerDock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PrivateSessionBus> m_bus;

    // Member order matters: the window is built from the fixture and the dock pointer comes from
    // the window. Destruction runs in reverse, so the window goes before the fixture it uses.
    struct Rig
    {
        QmlFixture fixture;
        DockWindow view { fixture };
        QQuickItem *dock = view.dock();
        Episode *episode = nullptr;

        Rig()
        {
            Show *show = fixture.addShow(QStringLiteral("show_m"), QDateTime(), QStringLiteral("Bus Show"));
            episode = fixture.addEpisode(show, QStringLiteral("M1"));
            fixture.store()->startPlaying(episode);
            fixture.landPlayer(10, 600);
        }

        QObject *child(const char *name) const { return view.child(name); }
        QString text(const char *name) const { return child(name)->property("text").toString(); }
        // The icon names what a click would do, not the present state: "pause.fill" means that the
        // player is playing.
        QString playSymbol() const { return child("playPauseIcon")->property("name").toString(); }
        void click(const char *name) const { QMetaObject::invokeMethod(child(name), "clicked"); }
        // playerctl addresses a player by its bus name without the MPRIS prefix. If no name is
        // registered, the result is empty.
        QString playerName() const
        {
            return fixture.store()->mediaCommands()->registeredBusName().mid(
                QStringLiteral("org.mpris.MediaPlayer2.").size());
        }
    };

private slots:
    void initTestCase()
    {
        // Qt opens the session bus connection on first use and then keeps it, so the private bus
        // has to exist before sessionBus() is called.
        m_bus = std::make_unique<PrivateSessionBus>();
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus");
    }

    // Each Rig is local to its test, so none is left using the bus when it goes.
    void cleanupTestCase() { m_bus.reset(); }

    void playAndPauseFromEitherSide()
    {
        Rig rig;
        QVERIFY(rig.fixture.store()->mediaCommands()->hasRemoteCommands());
        const QString player = rig.playerName();
        QCOMPARE(rig.playSymbol(), QStringLiteral("pause.fill"));
        QCOMPARE(PrivateSessionBus::playerctl(player, { QStringLiteral("status") }), QStringLiteral("Playing"));

        PrivateSessionBus::playerctl(player, { QStringLiteral("pause") });
        // The command arrives over D-Bus, so the dock changes only once the event loop has
        // delivered it.
        QTRY_COMPARE(rig.playSymbol(), QStringLiteral("play.fill"));

        rig.click("playPause");
        QCOMPARE(rig.playSymbol(), QStringLiteral("pause.fill"));
        QCOMPARE(PrivateSessionBus::playerctl(player, { QStringLiteral("status") }), QStringLiteral("Playing"));
        rig.click("playPause");
        QCOMPARE(PrivateSessionBus::playerctl(player, { QStringLiteral("status") }), QStringLiteral("Paused"));

        PrivateSessionBus::playerctl(player, { QStringLiteral("play-pause") });
        QTRY_COMPARE(rig.playSymbol(), QStringLiteral("pause.fill"));
    }

    void seeksFromEitherSide()
    {
        Rig rig;
        const QString player = rig.playerName();
        // The position is absolute: 100 s reads 1:40. The steps that follow build on it, 100 + 30
        // = 130 s or 2:10, then 130 - 15 = 115 s or 1:55.
        PrivateSessionBus::playerctl(player, { QStringLiteral("position"), QStringLiteral("100") });
        QTRY_COMPARE(rig.text("elapsed"), QStringLiteral("1:40"));
        PrivateSessionBus::playerctl(player, { QStringLiteral("next") }); // 30 s on
        QTRY_COMPARE(rig.text("elapsed"), QStringLiteral("2:10"));

        rig.click("back15");
        QCOMPARE(rig.text("elapsed"), QStringLiteral("1:55"));
        // playerctl runs the clock on from the last position it was told.
        QVERIFY(qAbs(PrivateSessionBus::playerctl(player, { QStringLiteral("position") }).toDouble() - 115.0) < 0.5);
    }

    void rateAndStopReachTheDesktop()
    {
        Rig rig;
        const QString player = rig.playerName();
        // The rate is read directly from the MPRIS Player interface, as a number and without
        // playerctl.
        QDBusInterface mpris(rig.fixture.store()->mediaCommands()->registeredBusName(),
            QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.mpris.MediaPlayer2.Player"));
        rig.fixture.store()->choosePlaybackRate(1.5); // what the rate menu's choice calls
        QCOMPARE(rig.text("rateLabel"), QStringLiteral("1.5×"));
        QTRY_COMPARE(mpris.property("Rate").toDouble(), 1.5);

        // The show goes: the player stops, the dock goes, and the desktop shows nothing playing.
        rig.fixture.store()->unsubscribe(QStringLiteral("show_m"));
        // The dock is hidden, not destroyed, so the pointer taken when the Rig was built can still
        // be asked.
        QVERIFY(!rig.dock->isVisible());
        QCOMPARE(PrivateSessionBus::playerctl(player, { QStringLiteral("status") }), QStringLiteral("Stopped"));
    }
};

TUVO_TEST_MAIN(TestPlayerDock)
#include "tst_playerdock.moc"
