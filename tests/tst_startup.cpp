/*
 * Runs the built tuvo program as a child process and judges it from outside: by its exit, its
 * error output, the store file it creates and its memory map in /proc. TempDataDirs is created
 * before each launch, because the child copies the environment of that moment. Two tests work in
 * this process instead: one feeds a made-up driver folder to freedBlocksGoToHost, the other drives
 * TuvoApp directly to read the failure window. The store tests prepare a bad file, folder or mount
 * first and then expect start-up to stop.
 */
#include "SmallDisk.h"
#include "Storage/ModelContext.h"
#include "TempDataDirs.h"
#include "app/HeapSetup.h"
#include "app/TuvoApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>

// Starts the real program the way a user does, with its folders pointed at a temporary place.
class TestStartup : public QObject
{
    Q_OBJECT

    // The program built beside this test, with the XDG folders of the moment.
    static void start(QProcess &tuvo)
    {
        // The offscreen platform plugin lets the child open its window on a machine with no
        // display; the remaining variables pass through unchanged, XDG folders included.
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
        const QString store = QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo/Tuvo.store"));
        // Waiting for either outcome ends the wait early when the program dies, instead of
        // spending the full 30 seconds; the next check then tells the two apart and prints the
        // program's own error text.
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(store) || tuvo.state() == QProcess::NotRunning,
            "the program made its library or ended", 30000);
        QVERIFY2(tuvo.state() == QProcess::Running, qPrintable(QString::fromUtf8(tuvo.readAllStandardError())));
        tuvo.terminate();
        QVERIFY(tuvo.waitForFinished(5000));
    }

    // Every thread allocates from the one heap: no thread has an arena of its own (the C library maps one
    // of 64 MiB, aligned to 64 MiB, for a thread that allocates while the heap is busy). The heap takes
    // memory in 2 MiB pages where the kernel has them, reaching past what start-up needs, unless they do
    // not pay here.
    void theThreadsShareOneHeap()
    {
        // The program is built as this test is.
        if (dlsym(RTLD_DEFAULT, "__asan_init"))
            QSKIP("the address sanitizer's allocator stands in for the C library's heap");
        TempDataDirs dirs;
        QProcess tuvo;
        start(tuvo);
        QVERIFY(tuvo.waitForStarted());
        // The window and its threads have started by then.
        QVERIFY2(!tuvo.waitForFinished(2500), qPrintable(QString::fromUtf8(tuvo.readAllStandardError())));
        // The map has to be read while the process lives, since its /proc entry goes away with it;
        // terminate therefore comes after the parsing.
        QFile smaps(QStringLiteral("/proc/%1/smaps").arg(tuvo.processId()));
        QVERIFY(smaps.open(QIODevice::ReadOnly));
        struct Mapping
        {
            quint64 from = 0, to = 0;
            QByteArray access, name, flags;
        };
        QList<Mapping> mappings;
        for (const QByteArray &line : smaps.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // A mapping's header line has an address range, access, offset, device and inode, then
            // a name if there is one. Five fields thus mean an anonymous mapping, and detail lines
            // such as "Size:" are kept out by the colon at the end of their first field.
            if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
                const QList<QByteArray> range = fields[0].split('-');
                mappings.append({ range[0].toULongLong(nullptr, 16), range[1].toULongLong(nullptr, 16), fields[1],
                    fields.size() > 5 ? fields[5] : QByteArray(), {} });
            } else if (line.startsWith("VmFlags:") && !mappings.isEmpty()) {
                mappings.last().flags = line.mid(8).simplified();
            }
        }
        tuvo.terminate();
        QVERIFY(tuvo.waitForFinished(5000));

        constexpr quint64 arena = 64ULL << 20;
        int arenas = 0;
        quint64 heap = 0;
        QByteArray heapFlags;
        for (qsizetype i = 0; i < mappings.size(); ++i) {
            const Mapping &m = mappings[i];
            if (m.name == "[heap]") {
                heap += m.to - m.from;
                heapFlags += m.flags + ' ';
            }
            // An arena may be split in two: a writable start and an unnamed, inaccessible rest
            // directly after it. With 0x21000 bytes writable and 0x3fdf000 reserved, the two add
            // up to 0x4000000, the 64 MiB looked for. An arena in full use has no such rest, so
            // its own end counts.
            const bool reserved = i + 1 < mappings.size() && mappings[i + 1].from == m.to
                && mappings[i + 1].access == "---p" && mappings[i + 1].name.isEmpty();
            const quint64 end = reserved ? mappings[i + 1].to : m.to;
            if (m.name.isEmpty() && m.access == "rw-p" && m.from % arena == 0 && end - m.from == arena)
                ++arenas;
        }
        QCOMPARE(arenas, 0);
        // The kernel marks a mapping advised to use huge pages with "hg". Splitting into whole
        // flags avoids a match inside another word, and the space added after each mapping keeps
        // neighbouring flags apart.
        const bool largePages = heapFlags.split(' ').contains("hg");
        if (!hugePagesPay()) {
            QVERIFY2(!largePages, heapFlags.constData());
            return;
        }
        QVERIFY2(heap >= 128ULL << 20, qPrintable(QString::number(heap >> 20) + QStringLiteral(" MiB")));
        if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            QVERIFY2(largePages, heapFlags.constData());
    }

    // The balloon driver's folder as sysfs shows it: a link per device holding the features it agreed
    // on, one character per bit (free page reporting is bit 5), beside files of the driver's own.
    void freedBlocksGoToHostWhereABalloonReportsFreePages_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<bool>("expected");
        // Bits count from the left, starting at 0: the sixth character of 01100101 is 1, so bit 5
        // is set, while in 01100001 it is 0.
        QTest::newRow("reporting") << QStringList { QStringLiteral("01100101") } << true;
        QTest::newRow("not reporting") << QStringList { QStringLiteral("01100001") } << false;
        QTest::newRow("the second device reports")
            << QStringList { QStringLiteral("01100001"), QStringLiteral("00000100") } << true;
        // Five characters end at bit 4, so bit 5 is absent and counts as not agreed.
        QTest::newRow("fewer bits than that") << QStringList { QStringLiteral("01100") } << false;
        QTest::newRow("no device") << QStringList {} << false;
    }

    void freedBlocksGoToHostWhereABalloonReportsFreePages()
    {
        QFETCH(QStringList, devices);
        QFETCH(bool, expected);
        QTemporaryDir driver;
        QVERIFY(driver.isValid());
        for (const QString &name : { QStringLiteral("bind"), QStringLiteral("uevent") }) {
            QFile file(driver.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        for (qsizetype i = 0; i < devices.size(); ++i) {
            const QString device = driver.filePath(QStringLiteral("virtio%1").arg(i));
            QVERIFY(QDir().mkpath(device));
            QFile features(device + QStringLiteral("/features"));
            QVERIFY(features.open(QIODevice::WriteOnly));
            features.write(devices[i].toLatin1() + '\n');
        }
        QCOMPARE(freedBlocksGoToHost(QFile::encodeName(driver.path()).constData()), expected);
        QVERIFY(!freedBlocksGoToHost(QFile::encodeName(driver.filePath(QStringLiteral("gone"))).constData()));
    }

    void unopenableStoreEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not a database") << QByteArray("these bytes are not a store\n");
        // The explicit length is needed because the text holds a zero byte, at which a plain C
        // string would end; the eighteenth byte is the literal's own closing zero.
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

        // A crash would also end the process, so the exit must be a normal one with a nonzero
        // code.
        QCOMPARE(tuvo.exitStatus(), QProcess::NormalExit);
        QVERIFY(tuvo.exitCode() != 0);
        const QString err = QString::fromUtf8(tuvo.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("opening the library failed: ")), qPrintable(err));

        // The same bytes must still be there: a store that cannot be opened is neither replaced
        // nor repaired.
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), contents);
    }

    // A data folder the program may not write stops start-up with a reason that names the folder, whether or
    // not a library is in it already.
    void aReadOnlyDataFolderIsNamed_data()
    {
        QTest::addColumn<bool>("withLibrary");
        QTest::newRow("empty") << false;
        QTest::newRow("with a library") << true;
    }
    void aReadOnlyDataFolderIsNamed()
    {
        QFETCH(bool, withLibrary);
        TempDataDirs dirs;
        const QString folder = QDir(dirs.dataHome()).filePath(QStringLiteral("Tuvo"));
        QVERIFY(QDir().mkpath(folder));
        // The library has to be made before the mount below, as afterwards nothing can be written
        // in the folder. The context is a temporary and is gone at the end of the statement.
        if (withLibrary)
            QVERIFY(ModelContext::open(QDir(folder).filePath(QStringLiteral("Tuvo.store"))));
        ReadOnlyMount readOnly(folder);
        if (!readOnly.mounted())
            QSKIP("needs a mount namespace of its own for a read-only folder");
        QProcess tuvo;
        start(tuvo);
        QVERIFY(tuvo.waitForStarted());
        QVERIFY2(tuvo.waitForFinished(20000), "the program kept running without a library");
        QVERIFY(tuvo.exitCode() != 0);
        const QString err = QString::fromUtf8(tuvo.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("its folder %1 cannot be written.").arg(folder)), qPrintable(err));
    }

    void unopenableStoreShowsItsReasonInAWindow()
    {
        TempDataDirs dirs;
        // A folder is created under the store's own name, so opening it as a database file fails
        // in this process, with no child to start.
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

TUVO_TEST_MAIN_WITH_SMALL_DISKS(TestStartup)

#include "tst_startup.moc"
