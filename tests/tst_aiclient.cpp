#include "AI/AIClient.h"
#include "EpisodeFixture.h"
#include "LoopbackServer.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "ProviderReplies.h"
#include "TempDataDirs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

using ProviderReplies::anthropic;
using ProviderReplies::userText;

AppSettings withKey()
{
    AppSettings settings;
    settings.anthropicKey = QStringLiteral("sk-test");
    return settings;
}

} // namespace

class TestAIClient : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<EpisodeFixture> m_fx;

    void addLines(Episode *episode, const QList<QPair<double, QString>> &lines)
    {
        qint64 index = 0;
        for (const auto &[t, text] : lines) {
            auto *line = new TranscriptLineModel(t, text, {}, index++);
            line->setEpisode(episode);
            m_fx->ctx->insert(line);
        }
        QVERIFY(m_fx->ctx->save());
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        Hosts::current().anthropic = m_server->url();
        m_fx = std::make_unique<EpisodeFixture>(QStringLiteral("https://example.org/a.mp3"), QStringLiteral("Ep"));
        addLines(m_fx->episode, { { 20, QStringLiteral("Second") }, { 5, QStringLiteral("First") } });
    }
    void cleanup()
    {
        m_fx.reset();
        m_server.reset();
        Hosts::current() = Hosts::defaults();
    }

    void analysisComesBackAsPlainValues()
    {
        m_server->route(QStringLiteral("/v1/messages"),
            anthropic(QStringLiteral(R"({"summary":"S","takeaways":[{"text":"a","t":5},{"text":"b"}],)"
                                     R"("concepts":[{"name":"Focus","cluster":"Mind"}]})")));
        AIClient client;
        client.setSettings(withKey());
        QSignalSpy analyzed(&client, &AIClient::analyzed);
        client.analyze(m_fx->episode);
        QVERIFY(client.busy());
        QVERIFY(analyzed.wait());
        QVERIFY(!client.busy());
        QCOMPARE(analyzed.at(0).at(0).toString(), m_fx->episode->id());
        const QVariantMap analysis = analyzed.at(0).at(1).toMap();
        QCOMPARE(analysis.value(QStringLiteral("summary")).toString(), QStringLiteral("S"));
        const QVariantList takeaways = analysis.value(QStringLiteral("takeaways")).toList();
        QCOMPARE(takeaways.size(), 2);
        QCOMPARE(takeaways.at(1).toMap().value(QStringLiteral("t")).toDouble(), -1.0);
        QCOMPARE(analysis.value(QStringLiteral("concepts")).toList().at(0).toMap().value(QStringLiteral("name")),
            QVariant(QStringLiteral("Focus")));
        // The transcript goes out by start time.
        const QString sent = userText(m_server->requests().constFirst());
        QVERIFY(sent.indexOf(QStringLiteral("[5s] First")) < sent.indexOf(QStringLiteral("[20s] Second")));
    }

    void aNewQuestionSupersedesTheOneRunning()
    {
        m_server->route(QStringLiteral("/v1/messages"), [](const RecordedRequest &request) {
            const bool slow = userText(request).contains(QStringLiteral("Question: slow"));
            return anthropic(QStringLiteral(R"({"answer":"%1","citations":[{"line":1,"t":20}]})")
                                 .arg(slow ? QStringLiteral("old") : QStringLiteral("new")),
                slow ? 400 : 0);
        });
        AIClient client;
        client.setSettings(withKey());
        QSignalSpy answered(&client, &AIClient::answered);
        QSignalSpy failed(&client, &AIClient::failed);
        client.ask(m_fx->episode, QStringLiteral("slow"));
        QTRY_COMPARE(m_server->requestCount(), 1);
        client.ask(m_fx->episode, QStringLiteral("fast"));
        QVERIFY(answered.wait());
        QTest::qWait(600); // the slow reply would have landed by now
        QCOMPARE(answered.size(), 1);
        QCOMPARE(answered.at(0).at(1).toString(), QStringLiteral("fast"));
        const QVariantMap answer = answered.at(0).at(2).toMap();
        QCOMPARE(answer.value(QStringLiteral("answer")).toString(), QStringLiteral("new"));
        QCOMPARE(answer.value(QStringLiteral("citations")).toList().at(0).toMap().value(QStringLiteral("t")).toDouble(),
            20.0);
        QCOMPARE(failed.size(), 0);
    }

    void cancelAndDestructionCallARequestOffSilently()
    {
        m_server->route(QStringLiteral("/v1/messages"), anthropic(QStringLiteral(R"({"questions":["q"]})"), 300));
        auto client = std::make_unique<AIClient>();
        client->setSettings(withKey());
        QSignalSpy suggested(client.get(), &AIClient::questionsSuggested);
        QSignalSpy failed(client.get(), &AIClient::failed);
        client->suggestQuestions(m_fx->episode);
        client->cancel();
        QVERIFY(!client->busy());
        client->suggestQuestions(m_fx->episode);
        client.reset();
        QTest::qWait(500);
        QCOMPARE(suggested.size(), 0);
        QCOMPARE(failed.size(), 0);
    }

    void failuresReportTheErrorsMessage()
    {
        AIClient client; // no key
        QVERIFY(!client.configured());
        QCOMPARE(client.providerLabel(), QStringLiteral("Anthropic Claude"));
        QSignalSpy failed(&client, &AIClient::failed);
        client.testConnection();
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("Anthropic Claude")));
        QCOMPARE(m_server->requestCount(), 0);
    }

    void connectionTestSendsThePingAndTimesIt()
    {
        m_server->route(QStringLiteral("/v1/messages"), anthropic(QStringLiteral("  ok\n")));
        AIClient client;
        client.setSettings(withKey());
        QSignalSpy tested(&client, &AIClient::connectionTested);
        client.testConnection();
        QVERIFY(tested.wait());
        QCOMPARE(tested.at(0).at(0).toString(), QStringLiteral("ok"));
        QVERIFY(tested.at(0).at(1).toLongLong() >= 0);
        const QJsonObject body = QJsonDocument::fromJson(m_server->requests().constFirst().body).object();
        QCOMPARE(body.value(QStringLiteral("system")).toString().toUtf8().size(), 49);
        QCOMPARE(body.value(QStringLiteral("max_tokens")).toInt(), 16);
        QCOMPARE(userText(m_server->requests().constFirst()), QStringLiteral("ping"));
    }

    void definitionsQuoteSummariesOrTheLinesThatNameTheConcept()
    {
        m_server->route(QStringLiteral("/v1/messages"), anthropic(QStringLiteral(R"({"definition":"D"})")));
        auto *summarised = new Episode(QStringLiteral("show_t_ep_2"), QStringLiteral("g2"), QStringLiteral("Summed"),
            QDateTime::currentDateTimeUtc(), 60, QStringLiteral("https://example.org/b.mp3"));
        summarised->setShow(m_fx->show);
        summarised->setAiSummary(QStringLiteral("All about focus."));
        m_fx->ctx->insert(summarised);
        addLines(m_fx->episode,
            { { 30, QStringLiteral("FOCUS one") }, { 31, QStringLiteral("no") }, { 32, QStringLiteral("focus two") },
                { 33, QStringLiteral("focus three") }, { 34, QStringLiteral("focus four") } });
        AIClient client;
        client.setSettings(withKey());
        QSignalSpy defined(&client, &AIClient::defined);
        client.defineConcept(QStringLiteral("Focus"), QStringLiteral("Mind"), { summarised, m_fx->episode });
        QVERIFY(defined.wait());
        QCOMPARE(defined.at(0).at(0).toString(), QStringLiteral("Focus"));
        QCOMPARE(defined.at(0).at(1).toString(), QStringLiteral("D"));
        const QString sent = userText(m_server->requests().constFirst());
        QVERIFY(sent.contains(QStringLiteral("1. \"Summed\": All about focus.")));
        QVERIFY(sent.contains(QStringLiteral("2. \"Ep\": FOCUS one … focus two … focus three\n")));
    }
};

TUVO_TEST_MAIN(TestAIClient)
#include "tst_aiclient.moc"
