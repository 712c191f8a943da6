#include "LoopbackHub.h"
#include "Platform/DataPaths.h"
#include "Platform/Hosts.h"
#include "SpeechAudio.h"
#include "TempDataDirs.h"
#include "Transcription/AudioDecoder.h"
#include "Transcription/LocalWhisperService.h"
#include "Transcription/WhisperBackend.h"
#include "WhisperTestModel.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtEndian>

// The real engine end to end: whisper.cpp on a model of Whisper's layout with random weights, fetched from
// a loopback hub as from the real one. Its words are noise; what is checked is how the words come.
namespace {

const QString kFast = QStringLiteral("openai_whisper-small");

QString modelPath(const QString &modelId = kFast)
{
    return WhisperBackend::modelFile(WhisperBackend::folderFor(DataPaths::modelsFolder(), modelId), modelId);
}

void place(const QByteArray &bytes, const QString &modelId = kFast)
{
    QDir().mkpath(QFileInfo(modelPath(modelId)).absolutePath());
    QFile file(modelPath(modelId));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a run reported, in the order it came.
struct Run
{
    bool done = false;
    QList<LocalWhisperStage> stages;
    QList<TimedLine> live;
    QList<QPair<char, double>> events; // 'd' download progress, 't' decoding progress, 'l' live lines
    WhisperResult result;
    std::optional<LocalWhisperError> error;
    qint64 endedAtMs = 0;
};

// An MP3 of `frames` silent frames (MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono) whose Xing header claims
// `claimedFrames`.
QByteArray lyingMp3(int frames, quint32 claimedFrames)
{
    constexpr int kFrameBytes = 417;
    const QByteArray header("\xFF\xFB\x90\xC0", 4);
    QByteArray xing = header + QByteArray(17, '\0') + "Xing";
    char field[4];
    qToBigEndian<quint32>(1, field); // only the frame count is present
    xing.append(field, 4);
    qToBigEndian<quint32>(claimedFrames, field);
    xing.append(field, 4);
    xing.append(QByteArray(kFrameBytes - xing.size(), '\0'));
    QByteArray mp3 = xing;
    for (int i = 0; i < frames; ++i)
        mp3 += header + QByteArray(kFrameBytes - 4, '\0');
    return mp3;
}

} // namespace

class TestWhisperBackend : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QByteArray m_model;
    SpeechAudio m_short;
    SpeechAudio m_long;
    std::unique_ptr<LocalWhisperService> m_service;
    // The hub, serving the model, unless a test says otherwise.
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<LoopbackHub> m_hub;

    void start(
        Run &run, const SpeechAudio &audio, CancelTokenPtr cancel = CancelToken::make(), const QString &language = {})
    {
        LocalWhisperService::Request request;
        request.audioPath = audio.path;
        request.model = LocalWhisperModel::Fast;
        request.audioDuration = audio.duration;
        request.language = language;
        request.workers = 1; // a model this narrow gains nothing from more threads, and a loaded machine loses
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_service->transcribe(
            request, this,
            [&run](const LocalWhisperStage &s) {
                run.stages.append(s);
                if (s.kind == LocalWhisperStage::DownloadingModel || s.kind == LocalWhisperStage::Transcribing)
                    run.events.append({ s.kind == LocalWhisperStage::DownloadingModel ? 'd' : 't', s.progress });
            },
            [&run](const QList<TimedLine> &lines) {
                run.live += lines;
                run.events.append({ 'l', lines.first().t });
            },
            [&run, timer](const WhisperResult &r, const std::optional<LocalWhisperError> &e) {
                run.done = true;
                run.result = r;
                run.error = e;
                run.endedAtMs = timer->elapsed();
            },
            cancel);
    }
    // False, with the test failed, when the run did not end in time.
    bool finish(Run &run, const SpeechAudio &audio)
    {
        start(run, audio);
        [&run] { QTRY_VERIFY_WITH_TIMEOUT(run.done, 120'000); }();
        return run.done;
    }
    static QString describe(const Run &run) { return run.error ? run.error->description() : QString(); }

private slots:
    void initTestCase()
    {
        m_model = WhisperTestModel::bytes(WhisperTestModel::tiny());
        m_short = SpeechAudio::make(m_dir.filePath(QStringLiteral("short.wav")),
            { QStringLiteral("Today we talk about the changing tide of the ocean.") }, 0.5);
        // Three of the engine's 30-second windows.
        m_long = SpeechAudio::make(m_dir.filePath(QStringLiteral("long.wav")),
            { QStringLiteral("Today we talk about the changing tide of the ocean."),
                QStringLiteral("And why the moon pulls the water.") },
            1.0, 75);
    }

    void init()
    {
        QDir(DataPaths::modelsFolder()).removeRecursively();
        m_server = std::make_unique<LoopbackServer>();
        m_hub = std::make_unique<LoopbackHub>(*m_server);
        m_hub->serve(kFast, m_model);
        Hosts::current().modelHub = m_hub->address();
        m_service = std::make_unique<LocalWhisperService>(std::make_shared<WhisperBackend>());
        m_service->setFreeSpaceProbe([](const QString &) { return std::optional<qint64>(1LL << 40); });
    }
    void cleanup()
    {
        m_service.reset();
        m_hub.reset();
        m_server.reset();
    }

    void downloadsFromTheHubThenStreamsLinesAsItDecodes()
    {
        Run run;
        QVERIFY(finish(run, m_long));
        QVERIFY2(!run.error, qPrintable(describe(run)));

        // The file, checked, in its folder; nothing partial is left; one request for its bytes.
        QVERIFY(LocalWhisperService::isModelCached(LocalWhisperModel::Fast));
        QFile file(modelPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_model);
        QCOMPARE(QDir(QFileInfo(modelPath()).absolutePath()).entryList(QDir::Files).size(), 1);
        QCOMPARE(m_hub->byteRequests(), QList<QByteArray> { QByteArray() });

        QList<double> download, decoding;
        for (const auto &[kind, value] : run.events) {
            if (kind == 'd')
                download.append(value);
            else if (kind == 't' && value > 0)
                decoding.append(value);
        }
        QVERIFY(download.size() >= 2);
        QCOMPARE(download.last(), 1.0);
        QVERIFY(std::is_sorted(download.begin(), download.end()));
        QVERIFY(std::is_sorted(decoding.begin(), decoding.end()));
        QVERIFY2(decoding.last() > 0.9, qPrintable(QString::number(decoding.last())));

        // Live lines come while decoding goes on: the first before the decoding is half done.
        const auto firstLive
            = std::find_if(run.events.begin(), run.events.end(), [](auto &e) { return e.first == 'l'; });
        QVERIFY(firstLive != run.events.end());
        QVERIFY(std::any_of(firstLive, run.events.end(), [](auto &e) { return e.first == 't' && e.second < 0.5; })
            || std::none_of(run.events.begin(), firstLive, [](auto &e) { return e.first == 't' && e.second >= 0.5; }));
        // The model says three lines in each 30-second window (at 0, 8 and 16 s), and the audio (81 s) ends
        // in the third window's last line: all nine, each once, at whole-file times, live as in the result.
        const QStringList said { QStringLiteral("today we talk about the changing tide of the ocean"),
            QStringLiteral("and why the moon pulls the water"),
            QStringLiteral("a story of the harbor in the early morning light") };
        QList<double> times;
        QStringList texts;
        for (const TimedLine &line : run.result.lines) {
            times.append(line.t);
            texts.append(line.text);
        }
        QCOMPARE(times, (QList<double> { 0, 8, 16, 30, 38, 46, 60, 68, 76 }));
        QCOMPARE(texts, said + said + said);
        QCOMPARE(run.live.size(), run.result.lines.size());
        for (qsizetype i = 0; i < run.live.size(); ++i)
            QCOMPARE(run.live[i].t, run.result.lines[i].t);
        QCOMPARE(run.result.language, QStringLiteral("en"));

        // A language the model does not have is a clear error.
        Run unknown;
        start(unknown, m_short, CancelToken::make(), QStringLiteral("xx"));
        QTRY_VERIFY_WITH_TIMEOUT(unknown.done, 60'000);
        QCOMPARE(describe(unknown), QStringLiteral("Transcribe failed: The on-device model has no \"xx\" language."));
    }

    void resumesACutDownloadWhereItStopped()
    {
        m_hub->cutNextAfter(m_model.size() / 2);
        Run run;
        QVERIFY(finish(run, m_short));
        QVERIFY2(!run.error, qPrintable(describe(run)));
        const QList<QByteArray> ranges = m_hub->byteRequests();
        QCOMPARE(ranges.size(), 2);
        QCOMPARE(ranges[0], QByteArray());
        QVERIFY2(ranges[1].startsWith("bytes=") && ranges[1].mid(6).chopped(1).toLongLong() > 0, ranges[1].constData());
        QFile file(modelPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), m_model);
    }

    // Nothing that failed counts as the model, and each says why.
    void refusedDownloads()
    {
        m_hub->serve(kFast, m_model, QByteArray(64, 'a'));
        Run tampered;
        QVERIFY(finish(tampered, m_short));
        QCOMPARE(describe(tampered),
            QStringLiteral("Model download failed: the downloaded file does not match the SHA-256 the model hub "
                           "announced, and was removed"));
        QVERIFY(!LocalWhisperService::isModelCached(LocalWhisperModel::Fast));
        QVERIFY(QDir(QFileInfo(modelPath()).absolutePath()).entryList(QDir::Files).isEmpty());

        m_server->clearRequests();
        m_service->setFreeSpaceProbe([](const QString &) { return std::optional<qint64>(100 * 1048576); });
        Run tooSmall;
        QVERIFY(finish(tooSmall, m_short));
        QCOMPARE(describe(tooSmall), QStringLiteral("Need 252.2 MB free; only 100.0 MB available."));
        QCOMPARE(m_server->requestCount(), 0);
    }

    void cancelDuringTheDownloadAndTheDecoding()
    {
        m_hub->setPieceDelay(100);
        auto cancel = CancelToken::make();
        Run downloading;
        start(downloading, m_short, cancel);
        QTRY_VERIFY(std::any_of(downloading.stages.begin(), downloading.stages.end(),
            [](auto &s) { return s.kind == LocalWhisperStage::DownloadingModel && s.progress > 0; }));
        cancel->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(downloading.done, 5000);
        QCOMPARE(describe(downloading), QStringLiteral("Model download failed: the download was cancelled"));
        QVERIFY(!LocalWhisperService::isModelCached(LocalWhisperModel::Fast));

        // Decoding stops at the next step of whisper.cpp's computation.
        place(m_model);
        auto stop = CancelToken::make();
        Run decoding;
        start(decoding, m_long, stop);
        QTRY_VERIFY_WITH_TIMEOUT(!decoding.live.isEmpty(), 60'000);
        QElapsedTimer sinceCancel;
        sinceCancel.start();
        stop->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(decoding.done, 5000);
        QCOMPARE(decoding.error->kind, LocalWhisperError::Cancelled);
        qInfo("decoding ended %lld ms after the cancel", sinceCancel.elapsed());
    }

    void damagedModelFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const QByteArray good = m_model;
        auto patched = [&good](qsizetype at, qint32 value) {
            QByteArray bytes = good;
            qToLittleEndian(value, bytes.data() + at);
            return bytes;
        };
        // The first tensor's name, and its header before it: three fields and its two dimensions.
        const qsizetype name = good.indexOf("encoder.positional_embedding");
        constexpr qsizetype kVocabulary = 48 + 8 + 80 * 201 * 4;
        QTest::newRow("not a model") << QByteArray("<html>not found</html>")
                                     << "This is not a Whisper model file in whisper.cpp's format.";
        QTest::newRow("cut in the header") << good.left(30) << "it ends inside its header";
        QTest::newRow("a lying vocabulary") << patched(4, 1 << 30) << "its vocabulary is not Whisper's";
        QTest::newRow("a lying width") << patched(12, 1 << 28) << "its width cannot be Whisper's";
        QTest::newRow("a lying token") << patched(kVocabulary + 4, 1 << 30) << "a token of its vocabulary is too long";
        QTest::newRow("cut in the vocabulary") << good.left(kVocabulary + 1000) << "it ends inside its vocabulary";
        QTest::newRow("a tensor reshaped")
            << patched(name - 8, 63) << "the tensor encoder.positional_embedding has the wrong shape or type";
        QTest::newRow("cut in a tensor") << good.chopped(10) << "it ends inside the tensor decoder.ln.bias";
        QTest::newRow("tensors missing") << good.left(name + 28 + 64 * 1500 * 4) << "it lacks";
        QTest::newRow("bytes after the end")
            << good + QByteArray(5, '\0') << "a tensor's header is cut short or unreadable";
    }
    // whisper.cpp would allocate whatever such a file says, or load a cut one as an empty model.
    void damagedModelFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        const QString found = WhisperModelFile::check(buffer);
        QVERIFY2(found.contains(message), qPrintable(found));
    }

    // A damaged model on disk is fetched once more from the hub, and a hub that cannot be reached then says so.
    void aDamagedModelIsFetchedAgain()
    {
        place(m_model.chopped(1000));
        Hosts::current().modelHub = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(LoopbackServer::closedPort()));
        Run unreachable;
        QVERIFY(finish(unreachable, m_short));
        QCOMPARE(describe(unreachable), QStringLiteral("Model download failed: The server refused the connection."));
        QVERIFY(!LocalWhisperService::isModelCached(LocalWhisperModel::Fast));

        place(m_model.chopped(1000));
        Hosts::current().modelHub = m_hub->address();
        Run fetched;
        QVERIFY(finish(fetched, m_short));
        QVERIFY2(!fetched.error, qPrintable(describe(fetched)));
        QCOMPARE(QFileInfo(modelPath()).size(), m_model.size());
    }

    // A header that claims tens of thousands of hours is not taken at its word.
    void aLyingMp3Header()
    {
        const QString path = m_dir.filePath(QStringLiteral("lying.mp3"));
        QFile mp3(path);
        QVERIFY(mp3.open(QIODevice::WriteOnly));
        mp3.write(lyingMp3(200, 0xF0000000u));
        mp3.close();
        QString error;
        const std::optional<std::vector<int16_t>> pcm = AudioDecoder::decodeSpeechPcm(path, CancelToken(), &error);
        QVERIFY2(pcm, qPrintable(error));
        QVERIFY(qAbs(qint64(pcm->size()) - 200LL * 1152 * 16000 / 44100) < 16000);

        // Past the cap, the decoder stops with a clear message rather than growing on.
        const std::optional<std::vector<int16_t>> capped
            = AudioDecoder::decodeSpeechPcm(path, CancelToken(), &error, 2);
        QVERIFY(!capped);
        QCOMPARE(error,
            QStringLiteral("The audio is longer than %1 hours, more than the on-device engine takes.").arg(2 / 3600.0));
    }
};

TUVO_TEST_MAIN(TestWhisperBackend)
#include "tst_whisperbackend.moc"
