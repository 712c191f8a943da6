#include "Platform/Hosts.h"
#include "PrivateSessionBus.h"
#include "TempDataDirs.h"
#include "app/TuvoApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QProcess>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

// Tuvo as the desktop sees it: what `cmake --install` puts in place, and the window that the desktop's
// player controls raise.
class TestDesktop : public QObject
{
    Q_OBJECT

    // Output and error text together, or why the program did not run.
    static QString run(const QString &program, const QStringList &args, int *exitCode)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        if (!process.waitForFinished(60000)) {
            *exitCode = -1;
            return program + QStringLiteral(": ") + process.errorString();
        }
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAll()).trimmed();
    }

    // The program built beside this test, on the offscreen platform with the XDG folders of the moment.
    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/tuvo"); }
    static QProcessEnvironment programEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<TuvoApp> m_tuvo;

    // This process's own running copy, started once for the tests that need it; null if it did not start.
    QQuickWindow *runningWindow()
    {
        if (!m_tuvo) {
            m_tuvo = std::make_unique<TuvoApp>();
            if (!m_tuvo->start())
                return nullptr;
        }
        QQuickWindow *window = m_tuvo->window();
        return QTest::qWaitFor([window] { return window->isExposed(); }, 5000) ? window : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateSessionBus>();
        // The update check that follows the window's appearance must stay on the machine.
        Hosts::current().website = QUrl(QStringLiteral("http://127.0.0.1:9"));
    }

    void installPutsTheProgramAndItsDesktopFilesInPlace()
    {
        QTemporaryDir prefix;
        int code = 0;
        QString out = run(QStringLiteral(TUVO_CMAKE),
            { QStringLiteral("--install"), QStringLiteral(TUVO_BUILD_DIR), QStringLiteral("--prefix"), prefix.path() },
            &code);
        QVERIFY2(code == 0, qPrintable(out));
        const QDir root(prefix.path());
        const QString entry = root.filePath(QStringLiteral("share/applications/app.tuvo.Tuvo.desktop"));
        const QString metainfo = root.filePath(QStringLiteral("share/metainfo/app.tuvo.Tuvo.metainfo.xml"));

        // Validators speak only of problems; a clean file gives no line at all.
        out = run(QStringLiteral("desktop-file-validate"), { entry }, &code);
        QVERIFY2(code == 0 && out.isEmpty(), qPrintable(out));
        out = run(QStringLiteral("appstreamcli"),
            { QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"), metainfo }, &code);
        QVERIFY2(code == 0, qPrintable(out));

        // The entry starts the installed program and names the installed icon.
        QSettings desktop(entry, QSettings::IniFormat);
        desktop.beginGroup(QStringLiteral("Desktop Entry"));
        const QString binary = root.filePath(QStringLiteral("bin/") + desktop.value(QStringLiteral("Exec")).toString());
        QVERIFY(QFileInfo(binary).isExecutable());
        QVERIFY(root.exists(QStringLiteral("share/icons/hicolor/scalable/apps/")
            + desktop.value(QStringLiteral("Icon")).toString() + QStringLiteral(".svg")));

        // It runs from there, its library and QML found beside it.
        TempDataDirs dirs;
        QProcess tuvo;
        tuvo.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tuvo.setProcessEnvironment(env);
        tuvo.start(binary, {});
        QVERIFY(tuvo.waitForStarted());
        const QString store = QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"));
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(store) || tuvo.state() == QProcess::NotRunning,
            "the program made its library or ended", 30000);
        QVERIFY2(tuvo.state() == QProcess::Running, qPrintable(QString::fromUtf8(tuvo.readAll())));
        tuvo.terminate();
        QVERIFY(tuvo.waitForFinished(5000));
    }

    void raiseFromTheBusShowsTheWindow_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("hidden") << false;
        QTest::newRow("minimised") << true;
    }

    void raiseFromTheBusShowsTheWindow()
    {
        QFETCH(bool, minimise);
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus");
        QQuickWindow *window = runningWindow();
        QVERIFY(window);
        if (minimise)
            window->showMinimized();
        else
            window->hide();
        QTRY_VERIFY(!window->isVisible() || window->windowStates().testFlag(Qt::WindowMinimized));

        QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
        const QDBusMessage raise = QDBusMessage::createMethodCall(QStringLiteral("org.mpris.MediaPlayer2.tuvo"),
            QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.mpris.MediaPlayer2"),
            QStringLiteral("Raise"));
        // Asynchronous: this thread serves the call.
        QDBusPendingCallWatcher answer(desktop.asyncCall(raise));
        QSignalSpy answered(&answer, &QDBusPendingCallWatcher::finished);
        QVERIFY(answered.wait(5000));
        QVERIFY2(!answer.isError(), qPrintable(answer.error().message()));
        QTRY_VERIFY(window->isVisible());
        QTRY_VERIFY(!window->windowStates().testFlag(Qt::WindowMinimized));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }

    // Started again from a launcher while it runs, Tuvo brings the running window to the front and the second
    // start ends at once, without opening the library a second time.
    void aSecondStartBringsTheRunningWindowToTheFront()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus");
        QQuickWindow *window = runningWindow();
        QVERIFY(window);
        window->hide();
        QTRY_VERIFY(!window->isVisible());

        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        QSignalSpy ended(&second, &QProcess::finished);
        second.start(program(), {});
        // Waited for in the event loop: this process answers the second's call to raise its window.
        QVERIFY2(ended.wait(30000), "the second start kept running");
        const QString said = QString::fromUtf8(second.readAllStandardError());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("already runs on this library")), qPrintable(said));
        QTRY_VERIFY(window->isVisible());
    }

    // Two real copies on one folder: the second hands over to the first and ends; once the first is gone,
    // even killed with its lock left behind, the next start takes the library over.
    void aCopyThatIsGoneLeavesTheLibraryToTheNextStart()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus");
        TempDataDirs dirs;
        QFile lock(QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store.lock")));
        const auto holder = [&lock] {
            if (!lock.open(QIODevice::ReadOnly))
                return qint64(0);
            const qint64 pid = lock.readAll().trimmed().toLongLong();
            lock.close();
            return pid;
        };
        QProcess first;
        first.setProcessEnvironment(programEnvironment());
        first.start(program(), {});
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(holder(), first.processId(), 20000);

        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.start(program(), {});
        QVERIFY2(second.waitForFinished(30000), "the second copy kept running beside the first");
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        QCOMPARE(first.state(), QProcess::Running);
        QCOMPARE(holder(), first.processId());

        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QProcess third;
        third.setProcessEnvironment(programEnvironment());
        third.start(program(), {});
        QVERIFY(third.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(holder(), third.processId(), 20000);
        QCOMPARE(third.state(), QProcess::Running);
        third.terminate();
        QVERIFY(third.waitForFinished(10000));
    }

    void cleanupTestCase()
    {
        m_tuvo.reset();
        m_bus.reset();
    }
};

TUVO_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
