#include "TempDataDirs.h"
#include "app/TuvoApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickWindow>
#include <QTest>

// Starts the real program the way a user does, with its folders pointed at a temporary place.
class TestStartup : public QObject
{
    Q_OBJECT

    // The program built beside this test, with the XDG folders of the moment.
    static void start(QProcess &tuvo)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tuvo.setProcessEnvironment(env);
        tuvo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tuvo"), {});
    }

private slots:
    void freshStoreOpensTheWindow()
    {
        TempDataDirs dirs;
        QProcess tuvo;
        start(tuvo);
        QVERIFY(tuvo.waitForStarted());
        QVERIFY2(!tuvo.waitForFinished(2500), qPrintable(QString::fromUtf8(tuvo.readAllStandardError())));
        QVERIFY(QFile::exists(QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"))));
        tuvo.terminate();
        QVERIFY(tuvo.waitForFinished(5000));
    }

    void unopenableStoreEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not a database") << QByteArray("these bytes are not a store\n");
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0\x10", 18);
    }

    void unopenableStoreEndsTheProgram()
    {
        QFETCH(QByteArray, contents);
        TempDataDirs dirs;
        const QString storePath = QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"));
        QVERIFY(QDir().mkpath(QFileInfo(storePath).path()));
        QFile store(storePath);
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write(contents);
        store.close();

        QProcess tuvo;
        start(tuvo);
        QVERIFY(tuvo.waitForStarted());
        QVERIFY2(tuvo.waitForFinished(20000), "the program kept running on an unopenable store");

        QCOMPARE(tuvo.exitStatus(), QProcess::NormalExit);
        QVERIFY(tuvo.exitCode() != 0);
        const QString err = QString::fromUtf8(tuvo.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("opening the library failed: ")), qPrintable(err));

        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), contents);
    }

    void unopenableStoreShowsItsReasonInAWindow()
    {
        TempDataDirs dirs;
        QVERIFY(QDir().mkpath(QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"))));
        TuvoApp tuvo;
        QVERIFY(!tuvo.start());
        QQuickWindow *window = tuvo.showStartFailure();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        auto *reason = window->findChild<QObject *>(QStringLiteral("startFailureReason"));
        QVERIFY(reason);
        const QString text = reason->property("text").toString();
        QVERIFY2(text.startsWith(QStringLiteral("Opening the library failed: ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("it is a folder.")), qPrintable(text));
    }
};

TUVO_TEST_MAIN(TestStartup)

#include "tst_startup.moc"
