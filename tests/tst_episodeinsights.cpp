#include "AppStoreFixture.h"
#include "LoopbackServer.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "Playback/AudioPlayerStore.h"
#include "ProviderReplies.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/EpisodeInsight.h"
#include "Stores/EpisodeInsights.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

namespace {

using ProviderReplies::anthropic;
using ProviderReplies::userText;

const QString kAnalysis = QStringLiteral(R"({"summary":"S","takeaways":[{"text":"a","t":5},{"text":"b"},)"
                                         R"({"text":"c","t":99999}],"concepts":[{"name":"Focus","cluster":"Mind"}]})");

} // namespace

// The episode page's AI work and transcript deletion against the real store and a loopback provider.
class TestEpisodeInsights : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<AppStoreFixture> m_fx;
    Episode *m_episode = nullptr;

    QStringList toastTexts() const
    {
        QStringList texts;
        for (const ToastItem &toast : m_fx->store->toasts())
            texts.append(toast.message);
        return texts;
    }

    void addLines(Episode *episode, const QList<QPair<double, QString>> &lines)
    {
        qint64 index = 0;
        for (const auto &[t, text] : lines) {
            auto *line = new TranscriptLineModel(t, text, {}, index++);
            line->setEpisode(episode);
            m_fx->context->insert(line);
        }
        episode->setTranscribed(true);
        QVERIFY(m_fx->context->save());
    }

    void configure()
    {
        AppSettings settings = m_fx->store->settings();
        settings.anthropicKey = QStringLiteral("sk-test");
        m_fx->store->saveSettings(settings);
    }

    EpisodeInsight *insight() { return m_fx->store->insight(m_episode->id()); }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        Hosts::current().anthropic = m_server->url();
        m_fx = std::make_unique<AppStoreFixture>();
        QSignalSpy loaded(m_fx->store.get(), &AppStore::settingsLoaded);
        QVERIFY(loaded.wait()); // the start-up load, which would replace what a test sets
        m_episode = m_fx->addEpisode(
            m_fx->addShow(QStringLiteral("show_a"), QStringLiteral("A Show")), QStringLiteral("show_a_ep_1"), 3600);
        addLines(m_episode, { { 20, QStringLiteral("Second") }, { 5, QStringLiteral("First") } });
        configure();
    }
    void cleanup()
    {
        m_fx.reset();
        m_server.reset();
        Hosts::current() = Hosts::defaults();
    }

    void analysisIsStoredSavedAndAnnounced()
    {
        m_server->route(QStringLiteral("/v1/messages"), anthropic(kAnalysis));
        QSignalSpy analyzing(insight(), &EpisodeInsight::analyzingChanged);
        insight()->analyze();
        QVERIFY(insight()->analyzing());
        QTRY_VERIFY(!insight()->analyzing());
        QCOMPARE(analyzing.size(), 2);
        QCOMPARE(m_episode->aiSummary(), QStringLiteral("S"));
        QCOMPARE(m_episode->aiTakeaways(), (QStringList { "a", "b", "c" }));
        // No time is -1; a time past the end of the episode is its end.
        QCOMPARE(m_episode->aiTakeawayTimes(), (QList<double> { 5, -1, 3600 }));
        QCOMPARE(m_episode->aiConcepts(), QStringList { QStringLiteral("Focus") });
        QCOMPARE(m_fx->context->count<Concept>(), 1);
        QCOMPARE(toastTexts(), QStringList { QStringLiteral("AI analysis ready") });
        m_fx->reopen();
        QCOMPARE(m_fx->context->fetchById<Episode>(QStringLiteral("show_a_ep_1"))->aiSummary(), QStringLiteral("S"));
    }

    // A reply that comes back after its episode, or its transcript, went away stores nothing.
    void staleAnalysisIsDropped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("toast");
        QTest::newRow("episode deleted") << "delete episode" << QString();
        QTest::newRow("transcript deleted")
            << "delete transcript" << QStringLiteral("AI analysis dropped: the transcript changed while it ran");
        QTest::newRow("transcript replaced")
            << "replace transcript" << QStringLiteral("AI analysis dropped: the transcript changed while it ran");
    }
    void staleAnalysisIsDropped()
    {
        QFETCH(QString, change);
        QFETCH(QString, toast);
        m_server->route(QStringLiteral("/v1/messages"), anthropic(kAnalysis, 300));
        insight()->analyze();
        QTRY_COMPARE(m_server->requestCount(), 1);
        const QString id = m_episode->id();
        if (change == QLatin1String("delete episode")) {
            m_fx->context->remove(m_episode);
            QVERIFY(m_fx->context->save());
        } else {
            QCOMPARE(m_fx->store->deleteTranscript(m_episode), QString());
            if (change == QLatin1String("replace transcript"))
                addLines(m_episode, { { 1, QStringLiteral("Other") } });
        }
        QTRY_VERIFY(!m_fx->store->insight(id)->analyzing());
        QCOMPARE(toastTexts(), toast.isNull() ? QStringList() : QStringList { toast });
        if (Episode *episode = m_fx->context->fetchById<Episode>(id))
            QVERIFY(episode->aiSummary().isEmpty());
        QCOMPARE(m_fx->context->count<Concept>(), 0);
    }

    void failedSaveIsSaidNotAnnouncedAsReady()
    {
        // Another connection to the file refuses every write of a summary, as a full disk would.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("saboteur"));
            db.setDatabaseName(m_fx->storePath);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TRIGGER full BEFORE UPDATE OF \"aiSummary\" ON "
                                                      "\"Episode\" BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("saboteur"));
        m_server->route(QStringLiteral("/v1/messages"), anthropic(kAnalysis));
        insight()->analyze();
        QTRY_VERIFY(!insight()->analyzing());
        const QStringList toasts = toastTexts();
        QCOMPARE(toasts.size(), 1);
        QVERIFY2(
            toasts.first().startsWith(QLatin1String("AI analysis could not be saved: ")), qPrintable(toasts.first()));
        QVERIFY(toasts.first().contains(QLatin1String("disk is full")));
        // It stays said beside the panes until the next analysis starts.
        QCOMPARE(insight()->analysisError(), toasts.first());
        m_server->route(QStringLiteral("/v1/messages"), anthropic(kAnalysis, 300));
        insight()->analyze();
        QVERIFY(insight()->analysisError().isEmpty());
        QTRY_VERIFY(!insight()->analyzing());
    }

    // A reply with none of an analysis's fields in it is a failure, and the analysis stored before stays.
    void aReplyWithoutAnAnalysisKeepsTheStoredOne_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("empty object") << QStringLiteral("{}");
        QTest::newRow("other fields") << QStringLiteral(R"({"title":"T","notes":["n"]})");
        QTest::newRow("empty fields") << QStringLiteral(R"({"summary":"","takeaways":[],"concepts":[]})");
    }
    void aReplyWithoutAnAnalysisKeepsTheStoredOne()
    {
        QFETCH(QString, reply);
        m_server->route(QStringLiteral("/v1/messages"), anthropic(kAnalysis));
        insight()->analyze();
        QTRY_VERIFY(!insight()->analyzing());
        m_server->route(QStringLiteral("/v1/messages"), anthropic(reply));
        insight()->analyze();
        QTRY_VERIFY(!insight()->analyzing());
        QCOMPARE(toastTexts().size(), 2);
        QVERIFY2(toastTexts().last().startsWith(QLatin1String("AI failed: ")), qPrintable(toastTexts().last()));
        QVERIFY(toastTexts().last().endsWith(QLatin1String(" returned no summary, takeaways or concepts.")));
        m_fx->reopen();
        Episode *episode = m_fx->context->fetchById<Episode>(QStringLiteral("show_a_ep_1"));
        QCOMPARE(episode->aiSummary(), QStringLiteral("S"));
        QCOMPARE(episode->aiTakeaways(), (QStringList { "a", "b", "c" }));
        QCOMPARE(m_fx->context->count<Concept>(), 1);
    }

    void analysisNeedsAProviderAndLines()
    {
        AppSettings settings = m_fx->store->settings();
        settings.anthropicKey.clear();
        m_fx->store->setSettings(settings);
        insight()->analyze();
        QCOMPARE(toastTexts(), QStringList { QStringLiteral("Add your Anthropic Claude key in Settings") });
        QCOMPARE(m_fx->store->view(), AppView::settings());
        insight()->analyzeAfterTranscription(); // silent without a provider
        QCOMPARE(toastTexts().size(), 1);

        configure();
        QCOMPARE(m_fx->store->deleteTranscript(m_episode), QString());
        insight()->analyze();
        QCOMPARE(toastTexts().last(), QStringLiteral("Transcribe first"));
        QCOMPARE(m_server->requestCount(), 0);
    }

    // Of two overlapping questions only the later one's reply is shown, and only it ends the waiting.
    void onlyTheNewestQuestionIsAnswered()
    {
        m_server->route(QStringLiteral("/v1/messages"), [](const RecordedRequest &request) {
            const bool slow = userText(request).contains(QStringLiteral("Question: slow"));
            return anthropic(QStringLiteral(R"({"answer":"%1","citations":[{"line":1,"t":%2}]})")
                                 .arg(slow ? QStringLiteral("old") : QStringLiteral("new"))
                                 .arg(slow ? 20 : 1e12),
                slow ? 0 : 400);
        });
        insight()->ask(QStringLiteral("  slow  "));
        insight()->ask(QStringLiteral("fast"));
        QTRY_COMPARE(m_server->requestCount(), 2);
        QTest::qWait(200); // the first reply has landed, the second not yet
        QVERIFY(insight()->askLoading());
        QVERIFY(!insight()->hasAnswer());
        QTRY_VERIFY(!insight()->askLoading());
        QCOMPARE(insight()->askAnswer(), QStringLiteral("new"));
        // A citation past the episode's end points at its end.
        QCOMPARE(insight()->askCitations().at(0).toMap().value(QStringLiteral("t")).toDouble(), 3600.0);
        QVERIFY(insight()->askError().isEmpty());
        // The question went out trimmed (the two requests can reach the server in either order); a blank one
        // goes nowhere.
        const QList<RecordedRequest> sent = m_server->requests();
        QVERIFY(std::any_of(sent.cbegin(), sent.cend(),
            [](const RecordedRequest &r) { return userText(r).contains(QStringLiteral("Question: slow\n")); }));
        insight()->ask(QStringLiteral(" \t "));
        QCOMPARE(m_server->requestCount(), 2);
    }

    void aFailedQuestionShowsItsError()
    {
        m_server->route(QStringLiteral("/v1/messages"), ScriptedReply::text("nope", "text/plain", 500));
        insight()->ask(QStringLiteral("why?"));
        QTRY_VERIFY(!insight()->askLoading());
        QVERIFY(!insight()->hasAnswer());
        QVERIFY(!insight()->askError().isEmpty());
    }

    void suggestionsOncePerContent()
    {
        int asked = 0;
        m_server->route(QStringLiteral("/v1/messages"), [&asked](const RecordedRequest &) {
            return ++asked == 1 ? ScriptedReply::text("down", "text/plain", 500)
                                : anthropic(QStringLiteral(R"({"questions":["Why?","How?"]})"));
        });
        insight()->loadSuggestionsIfNeeded();
        QTRY_VERIFY(!insight()->suggestionsLoading());
        QVERIFY(insight()->suggestedQuestions().isEmpty());
        // A failure is forgotten, so the next appearance asks again.
        insight()->loadSuggestionsIfNeeded();
        QTRY_COMPARE(insight()->suggestedQuestions(), (QStringList { "Why?", "How?" }));
        insight()->loadSuggestionsIfNeeded();
        QCOMPARE(m_server->requestCount(), 2);
        // New content asks again.
        m_episode->setAiSummary(QStringLiteral("Changed"));
        insight()->loadSuggestionsIfNeeded();
        QTRY_COMPARE(m_server->requestCount(), 3);
    }

    void deletingATranscriptKeepsHighlightsAndDropsItsConcepts()
    {
        m_episode->setAiSummary(QStringLiteral("S"));
        m_episode->setAiConcepts({ QStringLiteral("Focus") });
        m_episode->setTranscribedAt(m_fx->clock.now());
        m_fx->store->saveHighlight(m_episode, 5, QStringLiteral("First"));
        m_fx->store->rebuildConcepts();
        QCOMPARE(m_fx->context->count<Concept>(), 1);
        QCOMPARE(m_fx->store->deleteTranscript(m_episode), QString());
        QVERIFY(m_episode->transcriptLines().isEmpty());
        QVERIFY(!m_episode->transcribed());
        QVERIFY(!m_episode->transcribedAt().isValid());
        QVERIFY(m_episode->aiSummary().isEmpty());
        QVERIFY(m_episode->aiConcepts().isEmpty());
        QCOMPARE(m_episode->highlights().size(), 1);
        QCOMPARE(m_fx->context->count<Concept>(), 0);
        QCOMPARE(m_fx->context->count<TranscriptLineModel>(), 0);
    }

    void playingFromAMoment()
    {
        Episode *other = m_fx->addEpisode(m_fx->addShow(QStringLiteral("show_b")), QStringLiteral("show_b_ep_1"));
        m_fx->store->startPlaying(other);
        m_fx->backend->land(0);
        // An episode whose start is refused leaves the other one where it is.
        Episode *broken = m_fx->addEpisode(
            m_fx->addShow(QStringLiteral("show_c")), QStringLiteral("show_c_ep_1"), 600, QStringLiteral("ftp://x/y"));
        QSignalSpy seeked(m_fx->player.get(), &AudioPlayerStore::seeked);
        m_fx->store->playFrom(broken, 42, true);
        QCOMPARE(m_fx->player->currentEpisodeID(), other->id());
        QCOMPARE(seeked.size(), 0);
        // This episode starts, then lands exactly; a time past its end goes to the end.
        m_fx->store->playFrom(m_episode, 1e12, true);
        QCOMPARE(m_fx->player->currentEpisodeID(), m_episode->id());
        QCOMPARE(seeked.size(), 1);
        QCOMPARE(seeked.at(0).at(0).toDouble(), 3600.0);
    }

    // A takeaway's chip plays from inside the episode, or is not shown.
    void takeawayChips_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("chip");
        QTest::newRow("inside") << 96.0 << 1800.0 << 96.0;
        QTest::newRow("at the start") << 0.0 << 1800.0 << 0.0;
        QTest::newRow("at the end") << 1800.0 << 1800.0 << 1800.0;
        QTest::newRow("past the end") << 1801.0 << 1800.0 << -1.0;
        QTest::newRow("far past the end") << 1e12 << 1800.0 << -1.0;
        QTest::newRow("none") << -1.0 << 1800.0 << -1.0;
        QTest::newRow("not a number") << qQNaN() << 1800.0 << -1.0;
        QTest::newRow("unknown length, within a day") << 86400.0 << 0.0 << 86400.0;
        QTest::newRow("unknown length, past a day") << 1e12 << 0.0 << -1.0;
    }
    void takeawayChips()
    {
        QFETCH(double, t);
        QFETCH(double, duration);
        QFETCH(double, chip);
        QCOMPARE(EpisodeInsight::takeawayTime(t, duration), chip);
    }

    void modelShortNames_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("anthropic default") << "claude-haiku-4-5-20251001"
                                           << "haiku";
        QTest::newRow("openai default") << "gpt-4o-mini"
                                        << "mini";
        QTest::newRow("gemini default") << "gemini-3.1-flash-lite-preview"
                                        << "flash";
        QTest::newRow("gemini pro") << "gemini-2.5-pro"
                                    << "pro";
        QTest::newRow("gemini without a word") << "gemini-2"
                                               << "mini";
        QTest::newRow("two pieces") << "llama-3.3-70b"
                                    << "llama-3.3";
        QTest::newRow("one piece") << "gpt-4.1"
                                   << "gpt-4.1";
        QTest::newRow("letter case counts") << "Claude-Haiku-4"
                                            << "Claude-Haiku";
        QTest::newRow("empty") << ""
                               << "";
    }
    void modelShortNames()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        QCOMPARE(EpisodeInsights::modelShortName(model), name);
    }
};

TUVO_TEST_MAIN(TestEpisodeInsights)
#include "tst_episodeinsights.moc"
