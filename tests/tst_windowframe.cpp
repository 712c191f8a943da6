#include "TempDataDirs.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The frameless window's top stretch under a real double click: QtTest's clicks in QML are spaced
// apart so as never to make one.
class TestWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void aDoubleClickOnTheTopZoomsAndUnzooms()
    {
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        engine.loadData(R"(
            import QtQuick
            import Tuvo
            Window {
                width: 600; height: 400; visible: true
                WindowDragArea { width: parent.width; height: 12 }
            })");
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(300, 6));
        QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(300, 6));
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);
        // Below the stretch a double click is the page's.
        QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(300, 200));
        QTest::qWait(50);
        QCOMPARE(window->visibility(), QWindow::Windowed);
    }
};

TUVO_TEST_MAIN(TestWindowFrame)
#include "tst_windowframe.moc"
