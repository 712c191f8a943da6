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

    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<TuvoApp> m_tuvo;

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
        QVERIFY2(!tuvo.waitForFinished(2500), qPrintable(QString::fromUtf8(tuvo.readAll())));
        QVERIFY(QFile::exists(QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"))));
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
        if (!m_tuvo) {
            m_tuvo = std::make_unique<TuvoApp>();
            QVERIFY(m_tuvo->start());
        }
        QQuickWindow *window = m_tuvo->window();
        QTRY_VERIFY(window->isExposed());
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

    void cleanupTestCase()
    {
        m_tuvo.reset();
        m_bus.reset();
    }
};

TUVO_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
