#include "EpisodeFixture.h"
#include "FakeClock.h"
#include "FakeSpeechBackend.h"
#include "LoopbackServer.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "Stores/DownloadStore.h"
#include "Stores/TaskCenter.h"
#include "Stores/TranscribeStore.h"
#include "TempDataDirs.h"
#include "Transcription/LocalWhisperService.h"

#include <QDir>
#include <QStandardPaths>

namespace {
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
    std::shared_ptr<FakeSpeechBackend> m_backend;
    std::unique_ptr<LocalWhisperService> m_local;
    std::unique_ptr<FakeClock> m_taskClock;
    std::unique_ptr<TaskCenter> m_tasks;
    std::unique_ptr<DownloadStore> m_downloads;
    std::unique_ptr<TranscribeStore> m_store;
    std::unique_ptr<EpisodeFixture> m_fx;
    QStringList m_toasts;
    QList<Episode *> m_analyzed;
    AppSettings m_settings;

    void start()
    {
        m_store->startTranscribe(
            m_fx->episode, m_settings, m_fx->ctx.get(), [this](Episode *e) { m_analyzed.append(e); },
            [this](const QString &t) { m_toasts.append(t); });
    }
    const TaskItem *task() const { return m_tasks->items().isEmpty() ? nullptr : &m_tasks->items().first(); }
    int storedLines() { return m_fx->ctx->count<TranscriptLineModel>(); }
    void giveOldTranscript()
    {
        for (int i = 0; i < 3; ++i) {
            auto *line = new TranscriptLineModel(i * 5, QStringLiteral("old %1").arg(i), {}, i);
            line->setEpisode(m_fx->episode);
            m_fx->ctx->insert(line);
        }
        m_fx->episode->setTranscribed(true);
        m_fx->ctx->save();
    }

private slots:
    void init()
    {
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tuvo"))
            .removeRecursively();
        m_server = std::make_unique<LoopbackServer>(true);
        ScriptedReply audio = ScriptedReply::text(QByteArray(400'000, 'a'), "audio/mpeg");
        audio.chunkSize = 20'000;
        audio.chunkDelayMs = 30;
        m_server->route(QStringLiteral("/ep.mp3"), audio);
        Hosts::current().openai = m_server->url();
        m_backend = std::make_shared<FakeSpeechBackend>();
        m_local = std::make_unique<LocalWhisperService>(m_backend);
        m_local->setFreeSpaceProbe([](const QString &) { return std::optional<qint64>(1LL << 40); });
        m_taskClock = std::make_unique<FakeClock>();
        m_tasks = std::make_unique<TaskCenter>(m_taskClock.get());
        m_downloads = std::make_unique<DownloadStore>();
        m_store = std::make_unique<TranscribeStore>(m_downloads.get(), m_local.get(), m_tasks.get());
        m_fx = std::make_unique<EpisodeFixture>(
            m_server->url(QStringLiteral("/ep.mp3")).toString(), QString(60, QLatin1Char('T')), 100);
        m_toasts.clear();
        m_analyzed.clear();
        m_settings = AppSettings();
        m_settings.transcribeEngine = QStringLiteral("local");
    }
    void cleanup()
    {
        m_backend->engine->holdUntilCancelled = false;
        m_backend->holdDownloadUntilCancelled = false;
        m_store.reset();
        m_local.reset();
        m_fx.reset();
    }

    void onDeviceRunStoresLinesOnce()
    {
        giveOldTranscript();
        m_backend->engine->windows = { { seg(16000, 0.5, QStringLiteral("這是測試")) },
            { seg(0, 0.2, QStringLiteral("開始")), seg(16000, 0.5, QStringLiteral("dup")) } };
        m_backend->engine->results = { { QStringLiteral("x"), QStringLiteral("zh"),
            { seg(0, 0.2, QStringLiteral("開始")), seg(0, 1.5, QStringLiteral("這是測試")),
                seg(0, 2.5, QStringLiteral("这是测试")), seg(0, 3, QStringLiteral("完")) } } };
        QList<QStringList> live;
        connect(m_store.get(), &TranscribeStore::jobsChanged, this, [&](const QString &id) {
            QStringList now;
            for (const TimedLine &line : m_store->jobs().value(id).streamingLines)
                now.append(line.text);
            if (!now.isEmpty() && (live.isEmpty() || live.last() != now))
                live.append(now);
        });
        start();
        start(); // already running: nothing more
        QCOMPARE(m_tasks->items().size(), 1);
        QCOMPARE(task()->title, QString(40, QLatin1Char('T')));
        QCOMPARE(task()->kind, TaskItem::Kind::TranscribeLocal);
        QTRY_COMPARE(m_toasts, QStringList { QStringLiteral("Transcribed · 3 lines") });
        QCOMPARE(texts(m_fx->episode),
            (QStringList { QStringLiteral("开始"), QStringLiteral("这是测试"), QStringLiteral("完") }));
        QList<qint64> indexes;
        for (TranscriptLineModel *line : m_fx->episode->sortedTranscriptLines())
            indexes.append(line->lineIndex());
        QCOMPARE(indexes, (QList<qint64> { 0, 1, 3 }));
        QVERIFY(m_fx->episode->transcribed());
        QVERIFY(m_fx->episode->downloaded());
        QCOMPARE(m_analyzed, QList<Episode *> { m_fx->episode });
        QVERIFY(m_store->jobs().isEmpty());
        QVERIFY(task()->hasStatus(TaskItem::Status::Succeeded));
        QCOMPARE(task()->subtitle, QStringLiteral("Done · 3 lines"));
        // Live lines: simplified, each segment once, merged into time order.
        QCOMPARE(live.first(), QStringList { QStringLiteral("这是测试") });
        QVERIFY(live.contains(QStringList { QStringLiteral("开始"), QStringLiteral("这是测试") }));
        m_taskClock->advance(4000);
        QVERIFY(m_tasks->items().isEmpty());
    }

    void failedReTranscriptionKeepsTheOldTranscript()
    {
        giveOldTranscript();
        m_backend->engine->windows = { { seg(0, 1, QStringLiteral("new")) } };
        m_backend->engine->failure = QStringLiteral("boom");
        start();
        QTRY_VERIFY(!m_store->jobs().value(m_fx->episode->id()).error.isNull());
        const TranscribeJob failed = m_store->jobs().value(m_fx->episode->id());
        QCOMPARE(failed.error, QStringLiteral("Transcribe failed: boom"));
        QVERIFY(!failed.running());
        QVERIFY(failed.streamingLines.isEmpty());
        QVERIFY(task()->hasStatus(TaskItem::Status::Failed, QStringLiteral("Transcribe failed: boom")));
        QCOMPARE(texts(m_fx->episode),
            (QStringList { QStringLiteral("old 0"), QStringLiteral("old 1"), QStringLiteral("old 2") }));
        QVERIFY(m_fx->episode->transcribed());
        QVERIFY(m_toasts.isEmpty());

        m_backend->engine->failure.clear();
        m_backend->engine->results = { { QStringLiteral("new"), {}, { seg(0, 1, QStringLiteral("new")) } } };
        start(); // replaces the failed job
        QVERIFY(m_store->jobs().value(m_fx->episode->id()).running());
        QTRY_VERIFY(m_store->jobs().isEmpty());
        QCOMPARE(texts(m_fx->episode), QStringList { QStringLiteral("new") });
    }

    void cancelAtEachStage_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("fromTaskList");
        QTest::addColumn<QString>("failure"); // empty: ends as cancelled
        QTest::newRow("audio download") << "audio" << false << QString();
        QTest::newRow("audio download, task list") << "audio" << true << QString();
        QTest::newRow("model download") << "model" << false << "Model download failed: Cancelled";
        QTest::newRow("decoding") << "decode" << false << QString();
        QTest::newRow("decoding, task list") << "decode" << true << QString();
    }
    void cancelAtEachStage()
    {
        QFETCH(QString, stage);
        QFETCH(bool, fromTaskList);
        QFETCH(QString, failure);
        giveOldTranscript();
        m_backend->holdDownloadUntilCancelled = stage == QLatin1String("model");
        m_backend->engine->holdUntilCancelled = stage == QLatin1String("decode");
        start();
        const QString id = m_fx->episode->id();
        if (stage == QLatin1String("audio"))
            QTRY_VERIFY(task()->subtitle.startsWith(QStringLiteral("Fetching audio · ")));
        else if (stage == QLatin1String("model"))
            QTRY_COMPARE(m_store->jobs().value(id).stage, TranscribeJob::Stage::DownloadingModel);
        else
            QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        if (fromTaskList)
            m_tasks->cancel(task()->id);
        else
            m_store->cancel(id);
        if (failure.isEmpty()) {
            QTRY_COMPARE(m_toasts, QStringList { QStringLiteral("Transcription cancelled") });
            QVERIFY(m_tasks->items().isEmpty());
        } else {
            QTRY_VERIFY(task() && task()->hasStatus(TaskItem::Status::Failed, failure));
            QVERIFY(m_toasts.isEmpty());
        }
        QVERIFY(m_store->jobs().isEmpty());
        QVERIFY(m_downloads->jobs().isEmpty());
        QCOMPARE(storedLines(), 3);
    }

    void taskTitleIsCutAtFortyCharacters()
    {
        // 39 letters, then an emoji of two UTF-16 units at the cut.
        m_fx->episode->setTitle(QString(39, QLatin1Char('T')) + QStringLiteral("\U0001F600 and more"));
        m_backend->engine->holdUntilCancelled = true;
        start();
        QCOMPARE(task()->title, QString(39, QLatin1Char('T')) + QStringLiteral("\U0001F600"));
        m_store->cancel(m_fx->episode->id());
    }

    void cancelAfterAFailedDownloadRemovesTheDownloadJob()
    {
        m_server->route(QStringLiteral("/ep.mp3"), ScriptedReply::text("gone", "text/plain", 404));
        start();
        const QString id = m_fx->episode->id();
        QTRY_VERIFY(!m_store->jobs().value(id).error.isNull());
        QVERIFY(m_downloads->jobs().contains(id));
        m_store->cancel(id);
        QVERIFY(m_store->jobs().isEmpty());
        QVERIFY(m_downloads->jobs().isEmpty());
    }

    void aWaitingRunSaysSoAndEndsAtOnceWhenCancelled()
    {
        auto *second = new Episode(QStringLiteral("show_t_ep_2"), QStringLiteral("g2"), QStringLiteral("Second"),
            m_fx->episode->pubDate(), 100, m_fx->episode->audioUrl());
        second->setShow(m_fx->show);
        m_fx->ctx->insert(second);
        m_fx->ctx->save();
        m_backend->engine->holdUntilCancelled = true;
        start();
        QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        m_store->startTranscribe(
            second, m_settings, m_fx->ctx.get(), {}, [this](const QString &t) { m_toasts.append(t); });
        auto taskOf = [this](const QString &episodeID) -> const TaskItem * {
            for (const TaskItem &item : m_tasks->items())
                if (item.episodeID == episodeID)
                    return &item;
            return nullptr;
        };
        QTRY_COMPARE(taskOf(second->id())->subtitle, QStringLiteral("Waiting for another transcription…"));

        m_store->cancel(second->id());
        QTRY_COMPARE(m_toasts, QStringList { QStringLiteral("Transcription cancelled") });
        QVERIFY(!taskOf(second->id()));
        QCOMPARE(m_backend->engine->runs.load(), 1);
        QVERIFY(m_store->jobs().value(m_fx->episode->id()).running());
        m_store->cancel(m_fx->episode->id());
    }

    void episodeDeletedMeanwhile()
    {
        m_backend->engine->holdUntilCancelled = true;
        m_backend->engine->results = { { QStringLiteral("x"), {}, { seg(0, 1, QStringLiteral("line")) } } };
        start();
        QTRY_COMPARE(m_backend->engine->runs.load(), 1);
        m_fx->deleteShow();
        m_backend->engine->holdUntilCancelled = false;
        QTRY_VERIFY(m_store->jobs().isEmpty());
        QTRY_VERIFY(m_tasks->items().isEmpty());
        QVERIFY(m_toasts.isEmpty());
        QVERIFY(m_analyzed.isEmpty());
        QCOMPARE(storedLines(), 0);
    }

    void cloudRuns()
    {
        m_settings.transcribeEngine = QStringLiteral("cloud");
        m_settings.openaiKey = QString();
        start();
        QCOMPARE(task()->kind, TaskItem::Kind::TranscribeCloud);
        QTRY_COMPARE(m_store->jobs().value(m_fx->episode->id()).error,
            QStringLiteral("Add your OpenAI API key in Settings to transcribe"));

        m_settings.openaiKey = QStringLiteral("sk-1");
        m_settings.simplifiedChinese = true;
        m_server->route(QStringLiteral("/v1/audio/transcriptions"),
            ScriptedReply::text(R"({"text":"t","segments":[{"start":0,"end":1,"text":"A"},
                            {"start":1.5,"end":2,"text":"A"},{"start":9,"end":10,"text":"國"}]})",
                "application/json"));
        start();
        QTRY_COMPARE(m_toasts, QStringList { QStringLiteral("Transcribed · 3 segments") });
        QCOMPARE(
            texts(m_fx->episode), (QStringList { QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("国") }));
        QCOMPARE(m_fx->episode->sortedTranscriptLines().last()->speaker(), QStringLiteral("Speaker"));
        QCOMPARE(task()->subtitle, QStringLiteral("Done · 3 segments"));
        QCOMPARE(m_server->requests().last().header("authorization"), QByteArray("Bearer sk-1"));
    }
};

TUVO_TEST_MAIN(TestTranscribeStore)
#include "tst_transcribestore.moc"
