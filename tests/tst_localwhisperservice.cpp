/*
 * Runs the local transcription service on a fake speech backend and checks the stages, live lines,
 * result and error that a request reports. A test first scripts the fake with segments, failures
 * or holds, then starts one or more runs whose callbacks write into a Run, and waits in the event
 * loop until they are done. The models folder is emptied before each test, so the first run with a
 * model has to download and load it, unless the test puts a model there itself.
 */
#include "FakeSpeechBackend.h"
#include "TempDataDirs.h"
#include "Transcription/LocalWhisperService.h"

#include <QStandardPaths>

namespace {
// init deletes this folder with all it holds, so the data location must be one set up for the
// tests.
QString modelsRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Tuvo/Orvane"));
}

// What one transcription reported. The callbacks hold a reference to it, so it must outlive the
// run.
struct Run
{
    bool done = false;
    // Counted apart from done, so that a second answer to one request shows.
    int answers = 0;
    QList<LocalWhisperStage> stages;
    QList<QList<TimedLine>> live;
    WhisperResult result;
    std::optional<LocalWhisperError> error;
};

// seek is where the window starts, in samples of which 16000 make a second. The end is set one
// second after the start, and no expected value here depends on it.
EngineSegment seg(int seek, double start, const QString &text)
{
    return { seek, start, start + 1, text };
}
} // namespace

class TestLocalWhisperService : public QObject
{
    Q_OBJECT
    std::shared_ptr<FakeSpeechBackend> m_backend;
    std::unique_ptr<LocalWhisperService> m_service;

    // Does not wait for the answer; the callbacks fill run later. The default duration of 100
    // seconds makes one second of audio a progress of 0.01.
    void start(Run &run, LocalWhisperModel model = LocalWhisperModel::Fast, double duration = 100,
        const QString &audio = QStringLiteral("/tmp/a.mp3"), CancelTokenPtr cancel = CancelToken::make())
    {
        LocalWhisperService::Request request;
        request.audioPath = audio;
        request.model = model;
        request.audioDuration = duration;
        m_service->transcribe(
            request, this, [&run](const LocalWhisperStage &s) { run.stages.append(s); },
            [&run](const QList<TimedLine> &s) { run.live.append(s); },
            [&run](const WhisperResult &r, const std::optional<LocalWhisperError> &e) {
                run.done = true;
                ++run.answers;
                run.result = r;
                run.error = e;
            },
            cancel);
    }
    void finish(Run &run, LocalWhisperModel model = LocalWhisperModel::Fast, double duration = 100)
    {
        start(run, model, duration);
        QTRY_VERIFY(run.done);
    }

private slots:
    void init()
    {
        QDir(modelsRoot()).removeRecursively();
        m_backend = std::make_shared<FakeSpeechBackend>();
        m_service = std::make_unique<LocalWhisperService>(m_backend);
        m_service->setFreeSpaceProbe([](const QString &) { return std::optional<qint64>(1LL << 40); });
    }
    void cleanup() { m_service.reset(); }

    void stagesOfAFreshAndALoadedModel()
    {
        m_backend->engine->windows = { { seg(0, 0.5, QStringLiteral(" Hi ")) } };
        m_backend->engine->results
            = { { QStringLiteral("Hi"), QStringLiteral("en"), { seg(0, 0.5, QStringLiteral("Hi")) } } };
        Run first;
        finish(first);
        QVERIFY(!first.error);
        using S = LocalWhisperStage;
        // The download reports 0, 0.5 and 1. The last three stages stay at progress 0 because the
        // only window starts at sample 0.
        const QList<S> expected = { { S::Checking, 0 }, { S::DownloadingModel, 0 }, { S::DownloadingModel, 0.5 },
            { S::DownloadingModel, 1 }, { S::LoadingModel, 0 }, { S::Transcribing, 0 }, { S::Transcribing, 0 },
            { S::Transcribing, 0 } };
        QCOMPARE(first.stages, expected);
        QVERIFY(LocalWhisperService::isModelCached(LocalWhisperModel::Fast));
        QVERIFY(!LocalWhisperService::isModelCached(LocalWhisperModel::Balanced));

        Run second;
        finish(second);
        // The loaded model is kept, so the second run skips checking, downloading and loading, and
        // both counters stay at 1.
        QCOMPARE(second.stages.first(), (S { S::Transcribing, 0 }));
        QCOMPARE(m_backend->downloads.load(), 1);
        QCOMPARE(m_backend->creations.load(), 1);
        // A finished line has its index as key and its start cut to whole seconds, here 0.5 to 0;
        // the live line below keeps 0.5.
        QCOMPARE(second.result.lines, (QList<TimedLine> { { 0, 0, QStringLiteral("Hi"), QString() } }));
        QCOMPARE(second.result.language, QStringLiteral("en"));
        // A live line's key is its window start × 10000 plus its start in milliseconds.
        QCOMPARE(second.live, (QList<QList<TimedLine>> { { { 500, 0.5, QStringLiteral("Hi"), QString() } } }));
    }

    void diskSpace_data()
    {
        QTest::addColumn<qint64>("available");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("downloads");
        // The fast model's file is some 252 MiB, so a volume with 300 MiB free is enough.
        QTest::newRow("300 MB") << qint64(314'572'800) << false << QString() << 1;
        QTest::newRow("50 MB") << qint64(52'428'800) << false << "Need 252.2 MB free; only 50.0 MB available." << 0;
        // A free space of 0 is shown as a dash, not as 0.0 MB, and still stops the download.
        QTest::newRow("no figure") << qint64(0) << false << "Need 252.2 MB free; only \u2014 available." << 0;
        QTest::newRow("cached, disk full") << qint64(0) << true << QString() << 0;
    }
    void diskSpace()
    {
        QFETCH(qint64, available);
        QFETCH(bool, cached);
        QFETCH(QString, message);
        QFETCH(int, downloads);
        m_service->setFreeSpaceProbe([available](const QString &) { return std::optional<qint64>(available); });
        if (cached)
            FakeSpeechBackend::makeModelFolder(modelsRoot() + QStringLiteral("/x/openai_whisper-small"));
        Run run;
        finish(run);
        QCOMPARE(run.error ? run.error->description() : QString(), message);
        QCOMPARE(m_backend->downloads.load(), downloads);
    }

    void incompleteFolders()
    {
        // A folder with the model's name whose file is a folder, or only the partial file of a download that
        // was cut, is not the model.
        const QString stale = modelsRoot() + QStringLiteral("/old/openai_whisper-small");
        FakeSpeechBackend::makeModelFolder(stale, false);
        // Creates a folder where the model file should be, so a check for mere existence would
        // take it for the file.
        QDir().mkpath(WhisperBackend::modelFile(stale, QStringLiteral("openai_whisper-small")));
        QFile(WhisperBackend::modelFile(stale, QStringLiteral("openai_whisper-small")) + QStringLiteral(".ab.part"))
            .open(QIODevice::WriteOnly);
        QVERIFY(!LocalWhisperService::isModelCached(LocalWhisperModel::Fast));

        m_backend->omitFile = true;
        Run run;
        finish(run);
        QCOMPARE(run.error->description(),
            QStringLiteral("Model download failed: Download finished but is missing "
                           "required model files. Try again."));
        // The incomplete download is cleared away, while the older folder, which it did not
        // create, is left alone.
        QVERIFY(!QFileInfo::exists(modelsRoot() + QStringLiteral("/hub/openai_whisper-small")));
        QVERIFY(QFileInfo::exists(stale));
    }

    void oneCleanRetry_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("downloads");
        // A failed load leads to one new download and one more try. One failure thus ends well
        // after 2 downloads, while two failures end in the error with no third.
        QTest::newRow("second try loads") << 1 << QString() << 2;
        QTest::newRow("twice broken") << 2 << "Transcribe failed: Pipeline init: bad model" << 2;
    }
    void oneCleanRetry()
    {
        QFETCH(int, failures);
        QFETCH(QString, message);
        QFETCH(int, downloads);
        m_backend->createFailures = failures;
        Run run;
        finish(run);
        QCOMPARE(run.error ? run.error->description() : QString(), message);
        QCOMPARE(m_backend->downloads.load(), downloads);
    }

    void resultLines()
    {
        auto &results = m_backend->engine->results;
        // 12.9 and 12.2 both become second 12 and keep the engine's order. The A at 21 is dropped
        // because, trimmed, it repeats the line before; the A at 23 stays because B lies between.
        // The blank last segment stays as a line with empty text.
        results = { { QStringLiteral("a"), QStringLiteral("en"),
                        { seg(0, 12.9, QStringLiteral("late")), seg(0, 12.2, QStringLiteral("early")),
                            seg(0, 20, QStringLiteral("A")), seg(0, 21, QStringLiteral(" A")),
                            seg(0, 22, QStringLiteral("B")), seg(0, 23, QStringLiteral("A")),
                            seg(0, 24, QStringLiteral("   ")) } },
            { QStringLiteral("b"), QStringLiteral("de"), {} } };
        m_backend->engine->windows = { { seg(0, 24, QStringLiteral("   ")) } };
        Run run;
        finish(run);
        const QList<TimedLine> expected = { { 0, 12, QStringLiteral("late"), {} },
            { 1, 12, QStringLiteral("early"), {} }, { 2, 20, QStringLiteral("A"), {} },
            { 3, 22, QStringLiteral("B"), {} }, { 4, 23, QStringLiteral("A"), {} }, { 5, 24, QString(), {} } };
        QCOMPARE(run.result.lines, expected);
        // The texts are joined with nothing between them, and the language is that of the first
        // result.
        QCOMPARE(run.result.text, QStringLiteral("ab"));
        QCOMPARE(run.result.language, QStringLiteral("en"));
        QVERIFY(run.live.isEmpty());

        results = {};
        Run empty;
        finish(empty);
        QVERIFY(empty.result.lines.isEmpty());
        QVERIFY(empty.result.text.isEmpty());
        QVERIFY(empty.result.language.isNull());
    }

    void progressNeverGoesDown()
    {
        // Over 100 seconds, sample 160000 is second 10, or 0.1. Sample 80000 would be 0.05 but is
        // held at 0.1, and 3200000 would be 2.0 but is capped at 1.0.
        m_backend->engine->windows = { { seg(160'000, 0, QStringLiteral("a")) },
            { seg(80'000, 0, QStringLiteral("b")) }, { seg(3'200'000, 0, QStringLiteral("c")) } };
        Run run;
        finish(run);
        QList<double> progress;
        for (const LocalWhisperStage &s : run.stages)
            if (s.kind == LocalWhisperStage::Transcribing && s.progress > 0)
                progress.append(s.progress);
        QCOMPARE(progress, (QList<double> { 0.1, 0.1, 1.0 }));

        Run noDuration;
        finish(noDuration, LocalWhisperModel::Fast, 0);
        for (const LocalWhisperStage &s : noDuration.stages)
            QCOMPARE(s.progress, 0.0);
    }

    void overlappingRunsKeepTheirOwnReports()
    {
        // The fake engine puts the base name of the audio file in place of $file, so each line
        // tells which run it came from.
        m_backend->engine->windows
            = { { seg(0, 1, QStringLiteral("$file")) }, { seg(16000, 1, QStringLiteral("$file")) } };
        Run a, b;
        start(a, LocalWhisperModel::Fast, 100, QStringLiteral("/tmp/first.mp3"));
        start(b, LocalWhisperModel::Fast, 100, QStringLiteral("/tmp/second.mp3"));
        QTRY_VERIFY(a.done && b.done);
        for (auto [run, tag] :
            { std::pair { &a, QStringLiteral("first") }, std::pair { &b, QStringLiteral("second") } }) {
            QCOMPARE(run->live.size(), 2);
            for (const auto &batch : run->live)
                QCOMPARE(batch.first().text, tag);
        }
    }

    void cancelWhileDecodingAndWhileDownloading()
    {
        m_backend->engine->holdUntilCancelled = true;
        auto cancel = CancelToken::make();
        Run decoding;
        start(decoding, LocalWhisperModel::Fast, 100, QStringLiteral("/tmp/a.mp3"), cancel);
        // Waits until the engine runs; an earlier cancel would test a run that had not begun
        // decoding.
        QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        cancel->cancel();
        QTRY_VERIFY(decoding.done);
        QCOMPARE(decoding.error->kind, LocalWhisperError::Cancelled);

        m_backend->holdDownloadUntilCancelled = true;
        auto cancel2 = CancelToken::make();
        Run downloading;
        // Another model, as Fast is loaded by now and would need no download. The counter reaches
        // 2 because the first run made one.
        start(downloading, LocalWhisperModel::Balanced, 100, QStringLiteral("/tmp/a.mp3"), cancel2);
        QTRY_COMPARE(m_backend->downloads.load(), 2);
        cancel2->cancel();
        QTRY_VERIFY(downloading.done);
        QCOMPARE(downloading.error->description(), QStringLiteral("Model download failed: Cancelled"));
    }

    void aWaitingRunSaysSoAndEndsAtOnceWhenCancelled()
    {
        m_backend->engine->holdUntilCancelled = true;
        auto holder = CancelToken::make();
        Run running;
        start(running, LocalWhisperModel::Fast, 100, QStringLiteral("/tmp/a.mp3"), holder);
        QTRY_COMPARE(m_backend->engine->runs.load(), 1);

        auto cancel = CancelToken::make();
        Run waiting;
        start(waiting, LocalWhisperModel::Fast, 100, QStringLiteral("/tmp/b.mp3"), cancel);
        QTRY_COMPARE(waiting.stages, (QList<LocalWhisperStage> { { LocalWhisperStage::Waiting, 0 } }));
        cancel->cancel();
        QTRY_VERIFY(waiting.done);
        QCOMPARE(waiting.error->kind, LocalWhisperError::Cancelled);
        QVERIFY(!running.done);

        // Its turn, once the first run ends, neither decodes nor answers again.
        holder->cancel();
        QTRY_VERIFY(running.done);
        Run after;
        // Released before the next run, which would otherwise wait for a cancel that never comes.
        m_backend->engine->holdUntilCancelled = false;
        finish(after);
        // By the time this third run ends, the cancelled one's turn has passed. The two engine
        // runs are the first and the third.
        QCOMPARE(m_backend->engine->runs.load(), 2);
        QCOMPARE(waiting.stages.size(), 1);
        QCOMPARE(waiting.answers, 1);
    }

    void workerCount_data()
    {
        QTest::addColumn<int>("processors");
        QTest::addColumn<int>("workers");
        // Half the processors, rounded down and kept between 2 and 8: 3 gives 1, raised to 2; 17
        // gives 8; 24 gives 12, lowered to 8.
        for (auto [n, w] :
            { std::pair { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 }, { 8, 4 }, { 17, 8 }, { 18, 8 }, { 24, 8 } })
            QTest::addRow("%d", n) << n << w;
    }
    void workerCount()
    {
        QFETCH(int, processors);
        QFETCH(int, workers);
        QCOMPARE(LocalWhisperService::workerCount(processors), workers);
    }
};

TUVO_TEST_MAIN(TestLocalWhisperService)
#include "tst_localwhisperservice.moc"
