/*
 * Exercises WhisperService at two levels: directly, by building the multipart upload file and
 * parsing replies, and end to end, by sending requests to a LoopbackServer on this machine. The
 * end-to-end tests point Hosts::current().openai at their own server before calling run(), then
 * spin the event loop until the callback has filled an Outcome. The process temp folder is
 * redirected once at the start, so that bodyFiles() can show after a success, failure or
 * cancellation whether an upload file was left behind. Each test therefore has to leave that
 * folder without body files for the next one.
 */
#include "LoopbackServer.h"
#include "Platform/Hosts.h"
#include "TempDataDirs.h"
#include "Transcription/WhisperService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Fixtures are looked up under the folder named by TUVO_FIXTURES. A file that can't be opened
// reads as empty, so a wrong folder shows up as a failed comparison or parse in the calling test.
QByteArray fixture(const QString &name)
{
    QFile file(QDir(qEnvironmentVariable("TUVO_FIXTURES")).filePath(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// QDir::temp() follows TMPDIR, which initTestCase() sets, so only body files made by this run are
// listed. The pattern depends on the "whisper-" prefix that bodyMatchesGoldenFileAndIsPrivate()
// checks.
QStringList bodyFiles()
{
    return QDir::temp().entryList({ QStringLiteral("whisper-*") }, QDir::Files);
}

struct Outcome
{
    // Needed besides error, because an empty error means both "not finished yet" and "succeeded".
    bool done = false;
    WhisperResult result;
    std::optional<WhisperError> error;
};
} // namespace

class TestWhisperService : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_audio;

    // Starts a transcription and returns at once; the callback writes through a reference, so
    // `out` must live until `done` is set. Callers wait for that with QTRY_VERIFY, which keeps the
    // event loop running.
    void run(Outcome &out, const QString &key = QStringLiteral("sk-test"), CancelTokenPtr cancel = CancelToken::make())
    {
        WhisperService::transcribe(m_audio, key, QStringLiteral("whisper-1"), QString(), cancel, this,
            [&out](const WhisperResult &result, const std::optional<WhisperError> &error) {
                out.done = true;
                out.result = result;
                out.error = error;
            });
    }

private slots:
    void initTestCase()
    {
        // A temporary folder that does not exist reads as none, which is the working folder.
        QDir().mkpath(m_tmp.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", m_tmp.filePath(QStringLiteral("tmp")).toUtf8());
        m_audio = m_tmp.filePath(QStringLiteral("episode.m4a"));
        QFile audio(m_audio);
        audio.open(QIODevice::WriteOnly);
        // The explicit length keeps the bytes after the embedded NUL; without it the QByteArray
        // would stop after "ID3". The NUL, the non-UTF-8 byte and the CRLF show whether the audio
        // passes through the multipart body unaltered.
        audio.write(QByteArray("ID3\x00\x01\xff\r\nAUDIO", 13));
    }

    void bodyMatchesGoldenFileAndIsPrivate()
    {
        // A fixed boundary makes the output reproducible, so it can be compared byte for byte with
        // the golden file.
        QString error;
        const QString path = WhisperService::buildMultipartBodyFile(
            "Boundary-TEST", QStringLiteral("whisper-1"), QString(), m_audio, &error);
        QVERIFY2(!path.isNull(), qPrintable(error));
        QFile body(path);
        QVERIFY(body.open(QIODevice::ReadOnly));
        QCOMPARE(body.readAll(), fixture(QStringLiteral("whisper-body.golden")));
        // Qt reports the current user's rights in the User flags in addition to the Owner flags,
        // so those are masked out first. What remains must be exactly owner read and write; any
        // group or other bit fails the comparison.
        QCOMPARE(body.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(QFileInfo(path).fileName().startsWith(QLatin1String("whisper-")));
        QVERIFY(QFileInfo(path).fileName().endsWith(QLatin1String(".body")));
        body.remove();

        const QString withLanguage = WhisperService::buildMultipartBodyFile(
            "B", QStringLiteral("whisper-1"), QStringLiteral("de"), m_audio, &error);
        QFile second(withLanguage);
        second.open(QIODevice::ReadOnly);
        const QByteArray bytes = second.readAll();
        // One Content-Disposition header per part, so five parts once a language is given. The
        // check below fixes the language part's place, right after the granularity part and with
        // another part following it.
        QCOMPARE(bytes.count("Content-Disposition"), 5);
        QVERIFY(bytes.contains("name=\"timestamp_granularities[]\"\r\n\r\nsegment\r\n--B\r\nContent-Disposition: "
                               "form-data; name=\"language\"\r\n\r\nde\r\n--B\r\n"));
        second.remove();

        // Unreadable audio must give a null path and leave no partial file. The folder check below
        // only works because both earlier bodies were removed by hand.
        QVERIFY(WhisperService::buildMultipartBodyFile(
            "B", QStringLiteral("m"), QString(), m_tmp.filePath(QStringLiteral("missing.mp3")), &error)
                    .isNull());
        QVERIFY(bodyFiles().isEmpty());
    }

    void replyToLines()
    {
        QString error;
        const auto result = WhisperService::resultFromReply(fixture(QStringLiteral("whisper-reply.json")), &error);
        QVERIFY(result);
        // A speaker is expected only where a new turn starts: on the first line and on the one at
        // 11 s, while the line at 3 s continues the turn.
        const QList<TimedLine> expected = { { 0, 0, QStringLiteral("Hello"), QStringLiteral("Speaker") },
            { 1, 3, QStringLiteral("world"), QString() },
            { 2, 11, QStringLiteral("Next"), QStringLiteral("Speaker") } };
        QCOMPARE(result->lines, expected);
        QCOMPARE(result->language, QStringLiteral("english"));
        QCOMPARE(result->text, QStringLiteral(" Hello world Next"));
    }

    void speakerRule_data()
    {
        QTest::addColumn<QByteArray>("segments");
        QTest::addColumn<QStringList>("speakers");
        // The pause is 6 - 2 = 4 s, which is not yet enough to start a new turn, so the second
        // line has no speaker.
        QTest::newRow("gap of exactly 4 s")
            << QByteArray(R"([{"start":0,"end":2,"text":"a"},{"start":6,"end":7,"text":"b"}])")
            << QStringList { QStringLiteral("Speaker"), QString() };
        // Here the next start lies before the previous end (4 - 5 = -1), which doesn't start a
        // turn either. The blank text still yields a line, as two speakers are expected.
        QTest::newRow("overlap") << QByteArray(R"([{"start":0,"end":5,"text":"a"},{"start":4,"end":7,"text":" "}])")
                                 << QStringList { QStringLiteral("Speaker"), QString() };
        QTest::newRow("no segments") << QByteArray() << QStringList();
    }
    void speakerRule()
    {
        QFETCH(QByteArray, segments);
        QFETCH(QStringList, speakers);
        // An empty column leaves the "segments" key out altogether; the reply must still parse,
        // with its text and no lines.
        const QByteArray reply
            = segments.isEmpty() ? QByteArray(R"({"text":"all"})") : R"({"text":"all","segments":)" + segments + "}";
        const auto result = WhisperService::resultFromReply(reply, nullptr);
        QVERIFY(result);
        QStringList got;
        for (const TimedLine &line : result->lines)
            got.append(line.speaker);
        QCOMPARE(got, speakers);
        QCOMPARE(result->text, QStringLiteral("all"));
    }

    // In turn: a reply that isn't JSON, one without "text", and one whose segment lacks "end". One
    // incomplete segment rejects the whole reply.
    void badRepliesAreErrors()
    {
        QVERIFY(!WhisperService::resultFromReply("not json", nullptr));
        QVERIFY(!WhisperService::resultFromReply(R"({"segments":[]})", nullptr));
        QVERIFY(!WhisperService::resultFromReply(R"({"text":"x","segments":[{"start":1,"text":"a"}]})", nullptr));
    }

    void uploadsWithTrimmedKeyAndRemovesBody()
    {
        LoopbackServer server;
        Hosts::current().openai = server.url();
        server.route(QStringLiteral("/v1/audio/transcriptions"),
            ScriptedReply::text(fixture(QStringLiteral("whisper-reply.json")), "application/json"));
        Outcome out;
        run(out, QStringLiteral("  sk-test\t"));
        QTRY_VERIFY(out.done);
        QVERIFY(!out.error);
        QCOMPARE(out.result.lines.size(), 3);
        const RecordedRequest request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer sk-test"));
        const QByteArray type = request.header("content-type");
        QVERIFY(type.startsWith("multipart/form-data; boundary=Boundary-"));
        // The boundary is chosen by the service, so it is read back from the header and must then
        // open and close the body.
        const QByteArray boundary = type.mid(type.indexOf('=') + 1);
        QVERIFY(request.body.startsWith("--" + boundary + "\r\n"));
        QVERIFY(request.body.endsWith("\r\n--" + boundary + "--\r\n"));
        QVERIFY(request.body.contains(QByteArray("ID3\x00\x01\xff\r\nAUDIO", 13)));
        QVERIFY(bodyFiles().isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Longer than the 200 characters of the reply that the error message keeps, so the row
        // shows the cut.
        const QByteArray long300 = QByteArray(300, 'e');
        QTest::newRow("429") << 429 << long300
                             << QStringLiteral("Whisper failed (429): ") + QString::fromLatin1(long300.left(200));
        // A body that can't be decoded adds nothing to the message, which ends after the prefix
        // and its space.
        QTest::newRow("500 not utf-8") << 500 << QByteArray("\xff\xfe\xfd") << QStringLiteral("Whisper failed (500): ");
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        LoopbackServer server;
        Hosts::current().openai = server.url();
        server.route(QStringLiteral("/v1/audio/transcriptions"), ScriptedReply::text(body, "text/plain", status));
        Outcome out;
        run(out);
        QTRY_VERIFY(out.done);
        QVERIFY(out.error);
        QCOMPARE(out.error->description(), message);
        QVERIFY(bodyFiles().isEmpty());
    }

    void unusableKeysSendNothing_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << "  \t "
                               << "Add your OpenAI API key in Settings.";
        // The CRLF sits inside the key, where trimming can't reach it, and would end the
        // Authorization header and begin another one.
        QTest::newRow("header injection") << "sk-1\r\nX-Injected: yes"
                                          << "Your OpenAI API key contains a line break or another control "
                                             "character. Enter it again in Settings.";
        // U+2028 counts as whitespace for QString::trimmed(), so at the end of the key it would
        // vanish unnoticed if the check came only after such a trim.
        QTest::newRow("line separator") << "sk-1\u2028"
                                        << "Your OpenAI API key contains a line break or another control "
                                           "character. Enter it again in Settings.";
    }

    void unusableKeysSendNothing()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        LoopbackServer server;
        Hosts::current().openai = server.url();
        Outcome out;
        run(out, key);
        QTRY_VERIFY(out.done);
        QCOMPARE(out.error->description(), message);
        QCOMPARE(server.requestCount(), 0);
        QVERIFY(bodyFiles().isEmpty());
    }

    void cancelWhileUploading()
    {
        LoopbackServer server(true);
        Hosts::current().openai = server.url();
        ScriptedReply slow = ScriptedReply::text("{}");
        // Keeps the reply outstanding, so the cancellation arrives while the request is still
        // open.
        slow.delayMs = 5000;
        server.route(QStringLiteral("/v1/audio/transcriptions"), slow);
        Outcome out;
        auto cancel = CancelToken::make();
        run(out, QStringLiteral("k"), cancel);
        // Cancelling before the server has seen the request would test a different path. The
        // callback must still run after a cancellation, carrying an error that says so.
        QTRY_COMPARE(server.requestCount(), 1);
        cancel->cancel();
        QTRY_VERIFY(out.done);
        QVERIFY(out.error && out.error->isCancellation());
        QVERIFY(bodyFiles().isEmpty());
    }
};

TUVO_TEST_MAIN(TestWhisperService)
#include "tst_whisperservice.moc"
