/*
 * Drives AIClient against a loopback server that plays the Anthropic host. Each test gets a new
 * server and a new stored episode, points the global host table at that server, and then watches
 * the client's signals through spies. The tests cover which of two overlapping requests may
 * answer, silence after a cancel or destruction, the report when no key is set, and what the
 * connection test and the concept definition put into the request.
 */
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

// The key only has to be present for a request to go out; the loopback server answers whatever its
// route says.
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

    // Indexes restart at 0 on each call, so lines added later to the same episode repeat earlier
    // indexes and differ by time. A failed save marks the test as failed, but returns from this
    // helper only.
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
    // The host must be replaced before a test makes its client call, or the request would go to
    // the real service. The two lines are stored with the later one first.
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        Hosts::current().anthropic = m_server->url();
        m_fx = std::make_unique<EpisodeFixture>(QStringLiteral("https://example.org/a.mp3"), QStringLiteral("Ep"));
        addLines(m_fx->episode, { { 20, QStringLiteral("Second") }, { 5, QStringLiteral("First") } });
    }
    // The host table is global, so it is put back after each test; otherwise later code would
    // still point at a server that is gone.
    void cleanup()
    {
        m_fx.reset();
        m_server.reset();
        Hosts::current() = Hosts::defaults();
    }

    void aNewRequestSupersedesTheOneRunning()
    {
        // The route picks its reply by the concept named in the question: the slow one answers
        // "old" after 400 ms, the other answers "new" at once.
        m_server->route(QStringLiteral("/v1/messages"), [](const RecordedRequest &request) {
            const bool slow = userText(request).contains(QStringLiteral("Concept: Slow"));
            return anthropic(
                QStringLiteral(R"({"definition":"%1"})").arg(slow ? QStringLiteral("old") : QStringLiteral("new")),
                slow ? 400 : 0);
        });
        AIClient client;
        client.setSettings(withKey());
        QSignalSpy defined(&client, &AIClient::defined);
        QSignalSpy failed(&client, &AIClient::failed);
        client.defineConcept(QStringLiteral("Slow"), QStringLiteral("Mind"), { m_fx->episode });
        // Waits until the first request has reached the server. Without this the second call might
        // replace it before it was sent, and no late reply would be tested.
        QTRY_COMPARE(m_server->requestCount(), 1);
        client.defineConcept(QStringLiteral("Fast"), QStringLiteral("Mind"), { m_fx->episode });
        QVERIFY(defined.wait());
        QTest::qWait(600); // the slow reply would have landed by now
        QCOMPARE(defined.size(), 1);
        QCOMPARE(defined.at(0).at(0).toString(), QStringLiteral("Fast"));
        QCOMPARE(defined.at(0).at(1).toString(), QStringLiteral("new"));
        QCOMPARE(failed.size(), 0);
    }

    // Covers two ways to end a request: cancel() must clear busy() at once, and destroying the
    // client must end the second one. The replies take 300 ms and the wait is 500 ms, so a stray
    // signal would have time to show.
    void cancelAndDestructionCallARequestOffSilently()
    {
        m_server->route(QStringLiteral("/v1/messages"), anthropic(QStringLiteral(R"({"definition":"D"})"), 300));
        auto client = std::make_unique<AIClient>();
        client->setSettings(withKey());
        QSignalSpy defined(client.get(), &AIClient::defined);
        QSignalSpy failed(client.get(), &AIClient::failed);
        client->defineConcept(QStringLiteral("Focus"), QStringLiteral("Mind"), { m_fx->episode });
        client->cancel();
        QVERIFY(!client->busy());
        client->defineConcept(QStringLiteral("Focus"), QStringLiteral("Mind"), { m_fx->episode });
        client.reset();
        QTest::qWait(500);
        QCOMPARE(defined.size(), 0);
        QCOMPARE(failed.size(), 0);
    }

    void failuresReportTheErrorsMessage()
    {
        AIClient client; // no key
        QVERIFY(!client.configured());
        QSignalSpy failed(&client, &AIClient::failed);
        client.testConnection();
        // Holds whether the failure is reported during the call or from the event loop. The
        // request count of 0 below shows that the missing key was found before anything was sent.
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
        // A loopback reply can take less than a millisecond, so 0 is a valid time here.
        QVERIFY(tested.at(0).at(1).toLongLong() >= 0);
        const QJsonObject body = QJsonDocument::fromJson(m_server->requests().constFirst().body).object();
        // Counts UTF-8 bytes and not characters, so a change to the length of the system prompt
        // shows up here.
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
        // Four of these five lines name the concept, in differing case. The first three are quoted
        // and the one at 34 is left out, which the line break after "focus three" in the last
        // check proves. The other episode has a summary, so that is quoted instead of lines.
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
