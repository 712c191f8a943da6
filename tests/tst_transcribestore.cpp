/*
 * Runs TranscribeStore from start to end against a loopback server and a fake speech backend, for
 * on-device and cloud transcription. init() builds the stores on one another and gives each test
 * an episode whose audio the server sends slowly. A test scripts the engine or the server's
 * replies, calls start(), and waits with the QTRY macros while the event loop carries the run on.
 * Results are read in four places: the job, the task list, the toasts and the stored transcript
 * lines. Tests that need a run to stand still set a hold flag and later cancel, release the flag
 * or drop the store.
 */
#include "AppStoreFixture.h"
#include "FakeClock.h"
#include "FakeSpeechBackend.h"
#include "LoopbackServer.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "ProviderReplies.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/StreamingLinesModel.h"
#include "Stores/TaskCenter.h"
#include "Stores/TranscribeStore.h"
#include "Transcription/LocalWhisperService.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>

namespace {
// Each segment lasts one second, so tests give just its start. The seek value places the decoding
// window, and with the start it tells live segments apart.
EngineSegment seg(int seek, double start, const QString &text)
{
    return { seek, start, start + 1, text };
}

QStringList texts(Episode *episode)
{
    QStringList list;
    for (TranscriptLineModel *line : episode->sortedTranscriptLines())
        list.append(line->text());
    return list;
}
} // namespace

class TestTranscribeStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoopbackServer> m_server;
    // Shared with the service, so a test can still read the engine's counters after the store has
    // gone.
    std::shared_ptr<FakeSpeechBackend> m_backend;
    std::unique_ptr<LocalWhisperService> m_local;
    std::unique_ptr<FakeClock> m_taskClock;
    std::unique_ptr<TaskCenter> m_tasks;
    std::unique_ptr<AppStoreFixture> m_app;
    std::unique_ptr<DownloadStore> m_downloads;
    std::unique_ptr<TranscribeStore> m_store;
    Episode *m_episode = nullptr;

    bool start() { return m_store->startTranscribe(m_episode); }
    // Changes a copy and hands the whole back, so settings the callback does not touch keep their
    // values.
    void setSettings(const std::function<void(AppSettings &)> &change)
    {
        AppSettings settings = m_app->store->settings();
        change(settings);
        m_app->store->setSettings(settings);
    }
    QStringList toasts() const
    {
        QStringList texts;
        for (const ToastItem &toast : m_app->store->toasts())
            texts.append(toast.message);
        return texts;
    }
    // Looks the job up anew at each call and gives null once the store has dropped it, so waiting
    // tests check the pointer first. It goes through m_episode; the test that deletes the episode
    // asks jobs() instead.
    TranscribeJob *job() const { return m_store->job(m_episode->id()); }
    // Points into the task list, or is null when that is empty. The list changes during a run, so
    // the tests call this again rather than keep the pointer.
    const TaskItem *task() const { return m_tasks->items().isEmpty() ? nullptr : &m_tasks->items().first(); }
    // Counts lines in the whole context, not those of one episode, so lines left without an
    // episode would show up too.
    int storedLines() { return m_app->context->count<TranscriptLineModel>(); }
    // Saves three lines as an earlier transcript, so that a test can tell whether a run replaced
    // them or left them alone.
    void giveOldTranscript()
    {
        for (int i = 0; i < 3; ++i) {
            auto *line = new TranscriptLineModel(i * 5, QStringLiteral("old %1").arg(i), {}, i);
            line->setEpisode(m_episode);
            m_app->context->insert(line);
        }
        m_episode->setTranscribed(true);
        m_app->context->save();
    }

private slots:
    void init()
    {
        // Files that an earlier test wrote here, such as fetched audio, would let a run skip the
        // stage a test waits for.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tuvo"))
            .removeRecursively();
        m_server = std::make_unique<LoopbackServer>(true);
        // 400,000 bytes in chunks of 20,000 are 20 chunks; at 30 ms each the download takes about
        // 600 ms, long enough to be seen and cancelled midway.
        ScriptedReply audio = ScriptedReply::audio(400'000);
        audio.chunkSize = 20'000;
        audio.chunkDelayMs = 30;
        m_server->route(QStringLiteral("/ep.mp3"), audio);
        // The hosts are shared by the whole process, so cleanup() has to put the defaults back.
        Hosts::current().openai = Hosts::current().anthropic = m_server->url();
        m_backend = std::make_shared<FakeSpeechBackend>();
        m_local = std::make_unique<LocalWhisperService>(m_backend);
        // Reports 1 TiB free, so the real disk of the machine has no say in whether the model
        // download goes ahead.
        m_local->setFreeSpaceProbe([](const QString &) { return std::optional<qint64>(1LL << 40); });
        m_taskClock = std::make_unique<FakeClock>();
        m_tasks = std::make_unique<TaskCenter>(m_taskClock.get());
        m_app = std::make_unique<AppStoreFixture>();
        QSignalSpy loaded(m_app->store.get(), &AppStore::settingsLoaded);
        QVERIFY(loaded.wait()); // the start-up load, which would replace what a test sets
        m_downloads = std::make_unique<DownloadStore>(m_app->context.get());
        m_store
            = std::make_unique<TranscribeStore>(m_downloads.get(), m_app->store.get(), m_local.get(), m_tasks.get());
        m_episode = m_app->addEpisode(m_app->addShow(QStringLiteral("show_t")), QStringLiteral("show_t_ep_1"), 100,
            m_server->url(QStringLiteral("/ep.mp3")).toString());
        // 60 characters, more than the 40 a task title keeps.
        m_episode->setTitle(QString(60, QLatin1Char('T')));
        m_app->context->save();
        setSettings([](AppSettings &s) { s.transcribeEngine = QStringLiteral("local"); });
    }
    void cleanup()
    {
        // The holds are lifted before anything is torn down, so a fake still waiting for a cancel
        // does not keep its run open.
        m_backend->engine->holdUntilCancelled = false;
        m_backend->holdDownloadUntilCancelled = false;
        // The store goes first because it was given plain pointers to the others; its run has to
        // end while they still exist.
        m_store.reset();
        m_downloads.reset();
        m_local.reset();
        m_app.reset();
        Hosts::current() = Hosts::defaults();
    }

    void onDeviceRunStoresLinesOnce()
    {
        giveOldTranscript();
        setSettings([](AppSettings &s) { s.anthropicKey = QStringLiteral("sk-test"); });
        m_server->route(QStringLiteral("/v1/messages"), ProviderReplies::anthropic(QStringLiteral("{}")));
        // The windows arrive out of time order, and "dup" repeats the seek and start of the first
        // segment, so it must not appear among the live lines.
        m_backend->engine->windows = { { seg(16000, 0.5, QStringLiteral("這是測試")) },
            { seg(0, 0.2, QStringLiteral("開始")), seg(16000, 0.5, QStringLiteral("dup")) } };
        // The final result is separate from the live windows. Once simplified, its second and
        // third segments have the same text, so one of them is dropped and three lines are left of
        // four.
        m_backend->engine->results = { { QStringLiteral("x"), QStringLiteral("zh"),
            { seg(0, 0.2, QStringLiteral("開始")), seg(0, 1.5, QStringLiteral("這是測試")),
                seg(0, 2.5, QStringLiteral("这是测试")), seg(0, 3, QStringLiteral("完")) } } };
        QVERIFY(start());
        QVERIFY(start()); // already running: nothing more
        QCOMPARE(m_tasks->items().size(), 1);
        QCOMPARE(task()->title, QString(40, QLatin1Char('T')));
        QCOMPARE(task()->subtitle, QStringLiteral("Preparing…"));
        QCOMPARE(task()->kind, TaskItem::Kind::TranscribeLocal);
        QList<QStringList> live;
        // Connected before the event loop runs again, so the first live line is not missed. The
        // model is captured up front because job() gives null once the run is over.
        connect(job()->lines(), &StreamingLinesModel::linesChanged, this, [&, lines = job()->lines()] {
            QStringList now;
            for (const TimedLine &line : lines->allLines())
                now.append(line.text);
            live.append(now);
        });
        QTRY_COMPARE(toasts(), QStringList { QStringLiteral("Transcribed · 3 lines") });
        QCOMPARE(texts(m_episode),
            (QStringList { QStringLiteral("开始"), QStringLiteral("这是测试"), QStringLiteral("完") }));
        QList<qint64> indexes;
        for (TranscriptLineModel *line : m_episode->sortedTranscriptLines())
            indexes.append(line->lineIndex());
        // Lines keep their place in the engine's result: the dropped repeat was number 2, and the
        // line after it stays 3.
        QCOMPARE(indexes, (QList<qint64> { 0, 1, 3 }));
        QVERIFY(m_episode->transcribed());
        QVERIFY(m_episode->downloaded());
        QVERIFY(m_store->jobs().isEmpty());
        QVERIFY(task()->hasStatus(TaskItem::Status::Succeeded));
        QCOMPARE(task()->subtitle, QStringLiteral("Done · 3 lines"));
        // Live lines: simplified, each segment once (a repeat is no change), merged into time order; the
        // list empties once the transcript is stored.
        QCOMPARE(live,
            (QList<QStringList> {
                { QStringLiteral("这是测试") }, { QStringLiteral("开始"), QStringLiteral("这是测试") }, {} }));
        // The analysis of the new transcript follows.
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/v1/messages")), 1);
        // The analysis is sent the stored, simplified text with times cut to whole seconds: 0.2
        // becomes 0 and 1.5 becomes 1.
        QVERIFY(ProviderReplies::userText(m_server->requests().last())
                    .contains(QStringLiteral("[0s] 开始\n[1s] 这是测试\n")));
        // The finished task stays listed until its clock has moved four seconds; real time does
        // not count.
        m_taskClock->advance(4000);
        QVERIFY(m_tasks->items().isEmpty());
    }

    void theTaskFollowsTheJob()
    {
        m_backend->engine->windows = { { seg(800000, 0, QStringLiteral("half way")) } };
        // Keeps the engine in its run after the window is reported, so the state stays put while
        // it is compared. The cancel at the end lets it go.
        m_backend->engine->holdUntilCancelled = true;
        start();
        // The model is fetched and loaded, then decoding reports half of the 100 s: the task shows what
        // the job says, in the job's one figure.
        QTRY_COMPARE(task()->subtitle, QStringLiteral("Transcribing · 50%"));
        QCOMPARE(job()->stage(), TranscribeJob::Stage::Transcribing);
        QCOMPARE(job()->label(), QStringLiteral("Transcribing…"));
        QCOMPARE(job()->progress(), 0.75);
        // The task takes its figure from the job rather than working out its own.
        QCOMPARE(task()->progress, job()->progress());
        m_store->cancel(m_episode->id());
    }

    void failedReTranscriptionKeepsTheOldTranscript()
    {
        giveOldTranscript();
        m_backend->engine->windows = { { seg(0, 1, QStringLiteral("new")) } };
        m_backend->engine->failure = QStringLiteral("boom");
        start();
        // Unlike a finished job, a failed one stays in the store, no longer running, so that its
        // error can be shown.
        QTRY_VERIFY(job() && !job()->running());
        QCOMPARE(job()->error(), QStringLiteral("Transcribe failed: boom"));
        // The live line "new" had been reported before the failure; it is thrown away and does not
        // reach the stored transcript.
        QVERIFY(job()->streamingLines().isEmpty());
        QVERIFY(task()->hasStatus(TaskItem::Status::Failed, QStringLiteral("Transcribe failed: boom")));
        QCOMPARE(texts(m_episode),
            (QStringList { QStringLiteral("old 0"), QStringLiteral("old 1"), QStringLiteral("old 2") }));
        QVERIFY(m_episode->transcribed());
        QVERIFY(toasts().isEmpty());

        m_backend->engine->failure.clear();
        m_backend->engine->results = { { QStringLiteral("new"), {}, { seg(0, 1, QStringLiteral("new")) } } };
        start(); // replaces the failed job
        QVERIFY(job()->running());
        QTRY_VERIFY(m_store->jobs().isEmpty());
        // Exactly one line: a successful run replaces the old transcript instead of adding to it.
        QCOMPARE(texts(m_episode), QStringList { QStringLiteral("new") });
    }

    void cancelAtEachStage_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("fromTaskList");
        QTest::addColumn<QString>("failure"); // empty: ends as cancelled
        QTest::newRow("audio download") << "audio" << false << QString();
        QTest::newRow("audio download, task list") << "audio" << true << QString();
        // This stage ends differently: the cancel comes back as a failed model download, so the
        // task stays listed as failed and no toast appears.
        QTest::newRow("model download") << "model" << false << "Model download failed: Cancelled";
        QTest::newRow("decoding") << "decode" << false << QString();
        QTest::newRow("decoding, task list") << "decode" << true << QString();
    }
    // Cancels a run at a chosen stage, from the store or from the task list. Both ways must end
    // alike, with no job left in either store and the old transcript kept.
    void cancelAtEachStage()
    {
        QFETCH(QString, stage);
        QFETCH(bool, fromTaskList);
        QFETCH(QString, failure);
        giveOldTranscript();
        // The model and decoding stages are held open by flags; the audio stage lasts long enough
        // through the slow reply.
        m_backend->holdDownloadUntilCancelled = stage == QLatin1String("model");
        m_backend->engine->holdUntilCancelled = stage == QLatin1String("decode");
        start();
        const QString id = m_episode->id();
        if (stage == QLatin1String("audio"))
            QTRY_VERIFY(task()->subtitle.startsWith(QStringLiteral("Fetching audio · ")));
        else if (stage == QLatin1String("model"))
            QTRY_COMPARE(job()->stage(), TranscribeJob::Stage::DownloadingModel);
        else
            QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        if (fromTaskList)
            m_tasks->cancel(task()->id);
        else
            m_store->cancel(id);
        if (failure.isEmpty()) {
            QTRY_COMPARE(toasts(), QStringList { QStringLiteral("Transcription cancelled") });
            QVERIFY(m_tasks->items().isEmpty());
        } else {
            QTRY_VERIFY(task() && task()->hasStatus(TaskItem::Status::Failed, failure));
            QVERIFY(toasts().isEmpty());
        }
        // Checked without waiting: by the time the toast or the failed task is seen, the jobs must
        // already be gone.
        QVERIFY(m_store->jobs().isEmpty());
        QVERIFY(m_downloads->jobs().isEmpty());
        // The three lines from giveOldTranscript(), with nothing added or lost.
        QCOMPARE(storedLines(), 3);
    }

    void taskTitleIsCutAtFortyCharacters()
    {
        // 39 letters, then an emoji of two UTF-16 units at the cut.
        m_episode->setTitle(QString(39, QLatin1Char('T')) + QStringLiteral("\U0001F600 and more"));
        m_backend->engine->holdUntilCancelled = true;
        start();
        // 40 characters but 41 UTF-16 units. Cutting at 40 units would leave half of the emoji's
        // surrogate pair.
        QCOMPARE(task()->title, QString(39, QLatin1Char('T')) + QStringLiteral("\U0001F600"));
        m_store->cancel(m_episode->id());
    }

    void cancelAfterAFailedDownloadRemovesTheDownloadJob()
    {
        // Takes the place of the audio route from init(), so the download fails before any model
        // or engine is needed.
        m_server->route(QStringLiteral("/ep.mp3"), ScriptedReply::text("gone", "text/plain", 404));
        start();
        const QString id = m_episode->id();
        QTRY_VERIFY(job() && !job()->running());
        QCOMPARE(job()->error(), QStringLiteral("The server returned a bad response."));
        // The failed download keeps its own job in the download store, so cancelling has two jobs
        // to clear, though nothing is running any more.
        QVERIFY(m_downloads->jobs().contains(id));
        m_store->cancel(id);
        QVERIFY(m_store->jobs().isEmpty());
        QVERIFY(m_downloads->jobs().isEmpty());
    }

    void aWaitingRunSaysSoAndEndsAtOnceWhenCancelled()
    {
        Episode *second
            = m_app->addEpisode(m_episode->show(), QStringLiteral("show_t_ep_2"), 100, m_episode->audioUrl());
        m_backend->engine->holdUntilCancelled = true;
        start();
        // The first run must be inside the engine before the second starts, or it would not be
        // certain which of them waits.
        QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        m_store->startTranscribe(second);
        // Finds the task by episode, since task() gives just the first item. The return type is
        // written out because a pointer and nullptr would not deduce to one type.
        auto taskOf = [this](const QString &episodeID) -> const TaskItem * {
            for (const TaskItem &item : m_tasks->items())
                if (item.episodeID == episodeID)
                    return &item;
            return nullptr;
        };
        QTRY_COMPARE(taskOf(second->id())->subtitle, QStringLiteral("Waiting for another transcription…"));

        m_store->cancel(second->id());
        QTRY_COMPARE(toasts(), QStringList { QStringLiteral("Transcription cancelled") });
        QVERIFY(!taskOf(second->id()));
        // Still one: the waiting run was cancelled without reaching the engine, and the first run
        // goes on undisturbed.
        QCOMPARE(m_backend->engine->runs.load(), 1);
        QVERIFY(job()->running());
        m_store->cancel(m_episode->id());
    }

    // Quitting mid-run: the run must not outlive the store that started it.
    void aStoreThatGoesEndsItsRunFirst()
    {
        m_backend->engine->holdUntilCancelled = true;
        start();
        QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        m_store.reset();
        // Read without waiting, so the store's destructor must not return before the engine has
        // left its run.
        QCOMPARE(m_backend->engine->ended.load(), 1);
    }

    void episodeDeletedMeanwhile()
    {
        m_backend->engine->holdUntilCancelled = true;
        // Gives the engine a line to hand back, so the empty store at the end shows that the
        // result was dropped.
        m_backend->engine->results = { { QStringLiteral("x"), {}, { seg(0, 1, QStringLiteral("line")) } } };
        start();
        QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        // The show is removed while the engine is busy, and the episode goes with it. The run then
        // has nowhere to put its lines and must end quietly, with no toast and no task left.
        m_app->context->remove(m_episode->show());
        m_app->context->save();
        // Lets the engine finish without a cancel from the test.
        m_backend->engine->holdUntilCancelled = false;
        QTRY_VERIFY(m_store->jobs().isEmpty());
        QTRY_VERIFY(m_tasks->items().isEmpty());
        QVERIFY(toasts().isEmpty());
        QCOMPARE(storedLines(), 0);
    }

    void cloudRuns()
    {
        // Without a key the run does not start: the settings open instead.
        setSettings([](AppSettings &s) {
            s.transcribeEngine = QStringLiteral("cloud");
            s.openaiKey = QString();
        });
        // Refused before anything is set up: start() returns false and neither a job nor a task is
        // left behind.
        QVERIFY(!start());
        QCOMPARE(toasts(), QStringList { QStringLiteral("Add your OpenAI API key in Settings to transcribe") });
        QCOMPARE(m_app->store->view(), AppView::settings());
        QVERIFY(m_store->jobs().isEmpty());
        QVERIFY(m_tasks->items().isEmpty());

        setSettings([](AppSettings &s) {
            s.openaiKey = QStringLiteral("sk-1");
            s.simplifiedChinese = true;
        });
        m_server->route(QStringLiteral("/v1/audio/transcriptions"),
            ScriptedReply::text(R"({"text":"t","segments":[{"start":0,"end":1,"text":"A"},
                            {"start":1.5,"end":2,"text":"A"},{"start":9,"end":10,"text":"國"}]})",
                "application/json"));
        // The same episode can start once a key is there; the refused attempt does not stand in
        // its way.
        QVERIFY(start());
        QCOMPARE(task()->kind, TaskItem::Kind::TranscribeCloud);
        QCOMPARE(job()->modelLabel(), QStringLiteral("whisper-1"));
        // The toast about the key may still be in the list, so the last one is compared. Cloud
        // runs count segments where on-device runs count lines.
        QTRY_COMPARE(toasts().last(), QStringLiteral("Transcribed · 3 segments"));
        // Both "A" segments stay, although the on-device run drops a repeated text. The last one
        // is simplified from 國 to 国.
        QCOMPARE(texts(m_episode), (QStringList { QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("国") }));
        QCOMPARE(m_episode->sortedTranscriptLines().last()->speaker(), QStringLiteral("Speaker"));
        QCOMPARE(task()->subtitle, QStringLiteral("Done · 3 segments"));
        // Relies on the transcription being the latest request the server has had.
        QCOMPARE(m_server->requests().last().header("authorization"), QByteArray("Bearer sk-1"));
    }
};

TUVO_TEST_MAIN(TestTranscribeStore)
#include "tst_transcribestore.moc"
