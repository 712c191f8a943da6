/*
 * Downloads from a scripted local HTTP server and checks what AudioDownloader reports and what it
 * leaves on disk. run() starts a transfer whose two callbacks write into an Outcome, and the test
 * spins the event loop until done is set. Only then are path, error and the listing of the audio
 * folder compared. The folder is emptied before each test, so that listing shows just the files of
 * the current one.
 */
#include "LoopbackServer.h"
#include "Platform/DataPaths.h"
#include "TempDataDirs.h"
#include "Transcription/AudioDownloader.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {
struct Outcome
{
    bool done = false;
    QString path;
    std::optional<AudioJobError> error;
    QList<QPair<qint64, qint64>> progress;
};

// Both callbacks hold out by reference, so the Outcome has to stay alive until the completion
// callback has run; the tests ensure this by waiting for done. The transfer is returned only for
// the test that cancels it.
FileTransfer *run(const QUrl &url, Outcome &out)
{
    return AudioDownloader::download(
        url,
        [&out](qint64 written, qint64 expected) {
            out.progress.append({ written, expected });
        },
        [&out](const QString &path, const std::optional<AudioJobError> &error) {
            out.done = true;
            out.path = path;
            out.error = error;
        });
}

// Hidden files are listed too, so a partial download kept under a dot name would also make the
// checks for an empty folder fail.
QStringList audioFiles()
{
    return QDir(DataPaths::audioFolder()).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

class TestAudioDownloader : public QObject
{
    Q_OBJECT
private slots:
    void init() { QDir(DataPaths::audioFolder()).removeRecursively(); }

    void extension_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("ext");
        // The dot in the query must not count: the extension comes from the path, giving m4a and
        // not wav.
        QTest::newRow("query") << "https://cdn.example/a/episode.m4a?x=1.wav"
                               << "m4a";
        QTest::newRow("no dot") << "https://cdn.example/a/episode"
                                << "mp3";
        QTest::newRow("dot in folder only") << "https://cdn.example/v1.2/episode"
                                            << "mp3";
        QTest::newRow("trailing dot") << "https://cdn.example/episode."
                                      << "mp3";
        // Nine characters are one too many and fall back to mp3, while the row with eight keeps
        // its extension unchanged.
        QTest::newRow("too long") << "https://cdn.example/episode.abcdefghi"
                                  << "mp3";
        QTest::newRow("path trick") << "https://cdn.example/episode.mp3%2F..%2F..%2Fx"
                                    << "mp3";
        QTest::newRow("eight") << "https://cdn.example/e.abcdefg8"
                               << "abcdefg8";
        QTest::newRow("non-ascii") << "https://cdn.example/e.m\u00e94a"
                                   << "mp3";
    }
    void extension()
    {
        QFETCH(QString, url);
        QFETCH(QString, ext);
        QCOMPARE(AudioDownloader::extensionFor(QUrl(url)), ext);
    }

    // The extension follows the address first asked for: /episode.m4a redirects to /cdn/file.ogg,
    // yet the saved file ends in .m4a. The body arrives in pieces of 65536 bytes, so 300,000 bytes
    // take five, the last one shorter.
    void streamsBodyToFileNamedByUuidAndFirstExtension()
    {
        LoopbackServer server;
        ScriptedReply redirect;
        redirect.status = 302;
        redirect.headers.append({ "Location", server.url(QStringLiteral("/cdn/file.ogg")).toEncoded() });
        server.route(QStringLiteral("/episode.m4a"), redirect);
        ScriptedReply audio = ScriptedReply::audio(300'000);
        audio.chunkSize = 65536;
        audio.chunkDelayMs = 5;
        server.route(QStringLiteral("/cdn/file.ogg"), audio);
        Outcome out;
        run(server.url(QStringLiteral("/episode.m4a?token=1")), out);
        QTRY_VERIFY(out.done);
        QVERIFY(!out.error);
        QVERIFY(QFileInfo(out.path).fileName().endsWith(QLatin1String(".m4a")));
        // QUuid::fromString gives a null id for text it can't parse, so this proves the base name
        // is a real UUID; the next check requires it in upper case.
        QVERIFY(!QUuid::fromString(QFileInfo(out.path).completeBaseName()).isNull());
        QCOMPARE(QFileInfo(out.path).completeBaseName(), QFileInfo(out.path).completeBaseName().toUpper());
        QCOMPARE(QFileInfo(out.path).size(), 300'000);
        QCOMPARE(audioFiles(), QStringList { QFileInfo(out.path).fileName() });
        QVERIFY(!out.progress.isEmpty());
        QCOMPARE(out.progress.last(), (QPair<qint64, qint64>(300'000, 300'000)));
        QCOMPARE(server.requests().first().header("user-agent"), QByteArray("Tuvo/0.1 (Linux)"));
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("dropAfter");
        QTest::addColumn<QString>("message");
        // A dropAfter of -1 means the connection is not cut. It also selects the HTML page as the
        // body, whereas 0 or more selects 5000 bytes of audio cut off at that point.
        QTest::newRow("404 page") << 404 << qint64(-1) << "The server returned a bad response.";
        QTest::newRow("500 page") << 500 << qint64(-1) << "The server returned a bad response.";
        QTest::newRow("dropped") << 200 << qint64(1000) << "Connection lost mid-download. Click Retry.";
        QTest::newRow("page served as 200") << 200 << qint64(-1) << "The address sent something that is not audio.";
    }
    void failuresLeaveNoFile()
    {
        QFETCH(int, status);
        QFETCH(qint64, dropAfter);
        QFETCH(QString, message);
        LoopbackServer server;
        ScriptedReply reply = dropAfter >= 0
            ? ScriptedReply::audio(5000)
            : ScriptedReply::text("<!DOCTYPE html><html>" + QByteArray(5000, 'x'), "text/html", status);
        reply.status = status;
        reply.dropAfter = dropAfter;
        server.route(QStringLiteral("/a.mp3"), reply);
        Outcome out;
        run(server.url(QStringLiteral("/a.mp3")), out);
        QTRY_VERIFY(out.done);
        QVERIFY(out.error);
        QVERIFY(out.path.isEmpty());
        QCOMPARE(out.error->description(), message);
        QVERIFY(audioFiles().isEmpty());
    }

    // The reply is held back for 3000 ms against a limit of 300 ms, so the timeout comes first.
    // Ending a request on a timeout must stay distinct from the user cancelling it, because the
    // two give different errors.
    void timeOutIsNotACancel()
    {
        LoopbackServer server(true);
        ScriptedReply slow = ScriptedReply::text("late");
        slow.delayMs = 3000;
        server.route(QStringLiteral("/a.mp3"), slow);
        Outcome out;
        WebRequest::setTimeoutMs(300);
        // The timeout is a static setting shared by later tests. A failed QVERIFY returns early,
        // so only a scope guard restores it on each way out.
        const auto restore = qScopeGuard([] { WebRequest::setTimeoutMs(WebRequest::kTimeoutMs); });
        run(server.url(QStringLiteral("/a.mp3")), out);
        QTRY_VERIFY(out.done);
        QVERIFY(out.error);
        QVERIFY(!out.error->isCancellation());
        QCOMPARE(out.error->description(), QStringLiteral("Network timed out. Try again."));
    }

    void cancelEndsAsCancelled()
    {
        LoopbackServer server(true);
        ScriptedReply slow = ScriptedReply::audio(100'000);
        slow.chunkSize = 1000;
        slow.chunkDelayMs = 20;
        server.route(QStringLiteral("/a.mp3"), slow);
        Outcome out;
        FileTransfer *transfer = run(server.url(QStringLiteral("/a.mp3")), out);
        // Waiting for the first progress puts the cancel in the middle of the body: 100 pieces at
        // 20 ms apart take about two seconds, so the transfer is still running.
        QTRY_VERIFY(!out.progress.isEmpty());
        transfer->cancel();
        QTRY_VERIFY(out.done);
        QVERIFY(out.error && out.error->isCancellation());
        QVERIFY(audioFiles().isEmpty());
    }
};

TUVO_TEST_MAIN(TestAudioDownloader)
#include "tst_audiodownloader.moc"
