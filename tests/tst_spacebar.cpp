/*
 * Presses the space bar in a live Qt Quick window and checks whether playback toggles, the focused
 * control takes the key, or neither happens. Each data row names the control to focus, the
 * modifiers held and whether an episode is loaded. The test then connects MediaCommandsService to
 * the player inside a FakePlayer, builds the scene from QML text, moves the focus and sends the
 * key. The service is hooked up before the window exists, so its key handling has to cover windows
 * created later.
 */
#include "FakePlayer.h"
#include "Playback/MediaCommandsService.h"
#include "TempDataDirs.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The space bar in a real (offscreen) window with a text field, a text area and a button.
class TestSpaceBar : public QObject
{
    Q_OBJECT

private:
    // The objectName values match the focus column of the data rows, since findChild looks the
    // control up by them; clicks records whether the button was pressed.
    static constexpr char kWindow[] = R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            width: 320; height: 240; visible: true
            property int clicks: 0
            Column {
                TextField { objectName: "field"; width: 200 }
                TextArea { objectName: "area"; width: 200; height: 60 }
                Button { objectName: "button"; text: "Go"; onClicked: clicks++ }
            }
        })";

private slots:
    void togglesUnlessTextIsEdited_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("text field types the space") << "field" << Qt::KeyboardModifiers() << true << false;
        QTest::newRow("text area types the space") << "area" << Qt::KeyboardModifiers() << true << false;
        QTest::newRow("button toggles") << "button" << Qt::KeyboardModifiers() << true << true;
        QTest::newRow("shift-space toggles") << "button" << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << true;
        QTest::newRow("control-space passes")
            << "button" << Qt::KeyboardModifiers(Qt::ControlModifier) << true << false;
        QTest::newRow("alt-space passes") << "button" << Qt::KeyboardModifiers(Qt::AltModifier) << true << false;
        QTest::newRow("meta-space passes") << "button" << Qt::KeyboardModifiers(Qt::MetaModifier) << true << false;
        QTest::newRow("nothing loaded swallows") << "button" << Qt::KeyboardModifiers() << false << false;
    }
    void togglesUnlessTextIsEdited()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, loaded);
        QFETCH(bool, toggles);

        FakePlayer fake;
        AudioPlayerStore &player = fake.player;
        MediaCommandsService service;
        service.hookUp(&player);
        service.hookUp(&player); // a second hook-up must not add a second toggle
        if (loaded)
            player.load(
                { .episodeID = QStringLiteral("ep") }, QUrl(QStringLiteral("https://cdn.example.org/a.mp3")), 0);

        QQmlApplicationEngine engine;
        engine.loadData(QByteArray(kWindow));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *target = window->findChild<QQuickItem *>(focus);
        QVERIFY(target);
        target->forceActiveFocus();
        QVERIFY(target->hasActiveFocus());

        // Had the double hook-up left two toggles, one press would start and stop playback at once
        // and isPlaying would read false in the rows that expect true.
        QTest::keyClick(window, Qt::Key_Space, modifiers);
        QCoreApplication::processEvents();
        QCOMPARE(player.isPlaying(), toggles);

        // A text control must still receive its space, so it is not enough that playback ignores
        // the key. With a modifier held, the button's click count is left unchecked.
        if (focus != u"button")
            QCOMPARE(target->property("text").toString(), QStringLiteral(" "));
        else if (!modifiers)
            QCOMPARE(window->property("clicks").toInt(), 0); // the swallowed space never reaches the button
        if (!loaded)
            QVERIFY(fake.backend->calls.isEmpty());

        // The second press has to stop playback again, which shows a toggle rather than a plain
        // start.
        if (toggles) {
            QTest::keyClick(window, Qt::Key_Space, modifiers);
            QCoreApplication::processEvents();
            QVERIFY(!player.isPlaying());
        }
    }
};

TUVO_TEST_MAIN(TestSpaceBar)
#include "tst_spacebar.moc"
