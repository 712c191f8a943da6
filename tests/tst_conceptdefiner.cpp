/*
 * Drives ConceptDefiner against a loopback server that answers on the Anthropic and
 * chat-completions paths, and checks which actions send a request, what the prompt holds and where
 * the answer ends up. init() builds a new server and store, points Hosts at the server and
 * registers one reply handler. That handler reads the concept's name out of the prompt and looks
 * it up in m_answers, so a test scripts its replies by filling that hash before the request
 * arrives. A test then calls configure(), adds concepts and opens a drawer, which may send a
 * request by itself. Reply delays keep a request open long enough to look at the state in between.
 */
#include "AppStoreFixture.h"
#include "LoopbackServer.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "ProviderReplies.h"
#include "Screens/Knowledge/ConceptDefiner.h"
#include "Screens/Knowledge/MentioningEpisodesModel.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

namespace {

// How the provider answers for one concept.
struct Answer
{
    // Goes out only with status 200; a null string is still sent, as an empty JSON string.
    QString definition;
    // Applies to successes and failures alike.
    int delayMs = 0;
    // Anything but 200 makes the handler send a plain-text failure instead of a definition.
    int status = 200;
};

// Relies on the prompt holding "Concept: " followed by the name and a line break.
QString conceptOf(const RecordedRequest &request)
{
    // The 9 below is the length of the marker. With "Concept: Sleep\n" at offset 0, start is 9 and
    // the line break is at 14, so mid(9, 5) gives "Sleep".
    const QString user = ProviderReplies::userText(request);
    const qsizetype start = user.indexOf(QStringLiteral("Concept: ")) + 9;
    return user.mid(start, user.indexOf(u'\n', start) - start);
}

} // namespace

class TestConceptDefiner : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;
    // Declared after the server, so it is also destroyed before it if cleanup() has not run.
    std::unique_ptr<AppStoreFixture> m_app;
    // Keyed by concept name and read when a request arrives, so a test can change the answer
    // between two requests for one concept.
    QHash<QString, Answer> m_answers;
    Show *m_show = nullptr;

    ModelContext *ctx() { return m_app->context.get(); }

    // The mention count is the length of the id list, with duplicates and unknown ids included.
    // Leaving out the definition stores a null string, which is what makes a drawer ask for one;
    // an empty string that is not null counts as a definition.
    Concept *addConcept(const QString &name, const QStringList &episodeIds, const QString &definition = {})
    {
        auto *made = new Concept(name, AppStore::inferCluster(name), episodeIds.size(), episodeIds,
            QDateTime::currentDateTimeUtc(), definition);
        ctx()->insert(made);
        ctx()->save();
        return made;
    }
    // Null when no row has the name. With the limit of 1, a second row of that name would go
    // unnoticed.
    Concept *find(const QString &name)
    {
        const QList<Concept *> found = ctx()->fetch<Concept>({ QStringLiteral("name = ?"), { name }, {}, 1 });
        return found.isEmpty() ? nullptr : found.first();
    }
    // Counts what the server has received since init(), so later checks must include earlier
    // requests. The comparison adds 0 or 1 for each request.
    int requestsFor(const QString &name) const
    {
        int n = 0;
        for (const RecordedRequest &request : m_server->requests())
            n += conceptOf(request) == name;
        return n;
    }
    // All three keys are filled in, so only the provider and its model decide whether the settings
    // are complete. The model goes to both the custom and the OpenAI field; call this before
    // opening a drawer that is meant to ask.
    void configure(const QString &provider = QStringLiteral("anthropic"), const QString &model = {})
    {
        AppSettings settings = m_app->store->settings();
        settings.summaryProvider = provider;
        settings.anthropicKey = QStringLiteral("sk-test");
        settings.openaiKey = QStringLiteral("sk-test");
        settings.customKey = QStringLiteral("sk-test");
        settings.customBaseURL = m_server->url().toString();
        settings.customModel = model;
        settings.openaiSummaryModel = model;
        m_app->store->setSettings(settings);
    }
    // The store is set before the concept because showing an undefined concept can start a request
    // at once, and that needs the settings. The caller owns the result; destroying it is how the
    // tests close a drawer.
    std::unique_ptr<ConceptDefiner> drawer(Concept *shown)
    {
        auto made = std::make_unique<ConceptDefiner>();
        made->setStore(m_app->store.get());
        made->setShown(shown);
        return made;
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        // Hosts::current() outlives a single test, which is why cleanup() has to put the defaults
        // back.
        Hosts::current().anthropic = m_server->url();
        Hosts::current().openai = m_server->url();
        m_answers.clear();
        const auto reply = [this](const RecordedRequest &request) {
            // A name without an entry is answered with "Defined.", status 200 and no delay.
            const Answer answer = m_answers.value(conceptOf(request), { QStringLiteral("Defined.") });
            if (answer.status != 200) {
                ScriptedReply failure = ScriptedReply::text("overloaded", "text/plain", answer.status);
                failure.delayMs = answer.delayMs;
                return failure;
            }
            // The definition is serialised as JSON text, such as {"definition":"Rest."}, and that
            // text then becomes a string inside the provider's own reply format.
            const QString json = QString::fromUtf8(QJsonDocument(
                QJsonObject { { QStringLiteral("definition"),
                    answer.definition } }).toJson(QJsonDocument::Compact));
            // The path picks the format: "/v1/messages" gets an Anthropic reply, while both chat
            // paths get the text under choices[0].message.content.
            if (request.path.endsWith(QStringLiteral("messages")))
                return ProviderReplies::anthropic(json, answer.delayMs);
            const QJsonObject chat { { QStringLiteral("choices"),
                QJsonArray { QJsonObject {
                    { QStringLiteral("message"), QJsonObject { { QStringLiteral("content"), json } } } } } } };
            ScriptedReply reply = ScriptedReply::text(QJsonDocument(chat).toJson(), "application/json");
            reply.delayMs = answer.delayMs;
            return reply;
        };
        m_server->route(QStringLiteral("/v1/messages"), reply);
        m_server->route(QStringLiteral("/v1/chat/completions"), reply);
        m_server->route(QStringLiteral("/chat/completions"), reply);
        m_app = std::make_unique<AppStoreFixture>();
        // The settings load answers from the secret store a turn later; settings set before it are lost.
        QSignalSpy loaded(m_app->store.get(), &AppStore::settingsLoaded);
        // wait() runs the event loop and gives up after five seconds. The spy has to be connected
        // beforehand, as it does not see signals emitted earlier.
        QVERIFY(loaded.wait());
        m_show = m_app->addShow(QStringLiteral("show_k"), QStringLiteral("Knowledge Show"));
        const QDateTime day(QDate(2025, 6, 1), QTime(8, 0), Qt::UTC);
        // Episodes lie one day apart, e1 on 2 June and e8 on 9 June, so a higher number means a
        // newer episode. The ordering checks depend on this.
        for (int i = 1; i <= 8; ++i)
            m_app->addEpisode(m_show, QStringLiteral("e%1").arg(i), 600, QStringLiteral("https://audio.example/ep.mp3"),
                day.addDays(i));
    }
    void cleanup()
    {
        // The store goes first, while the server its requests talk to still exists.
        m_app.reset();
        m_server.reset();
        Hosts::current() = Hosts::defaults();
    }

    void aConceptWithoutADefinitionIsDefinedOnceAndStored()
    {
        configure();
        // The 100 ms delay keeps the request open, so that defining() can be seen as true below.
        m_answers.insert(QStringLiteral("Sleep"), { QStringLiteral("Rest the brain needs."), 100 });
        Episode *older = ctx()->fetchById<Episode>(QStringLiteral("e2"));
        Episode *newer = ctx()->fetchById<Episode>(QStringLiteral("e5"));
        older->setAiSummary(QStringLiteral("Older summary."));
        newer->setAiSummary(QStringLiteral("Newer summary."));
        ctx()->save();
        // Ids of deleted episodes find nothing; an id listed twice yields its episode once.
        Concept *sleep = addConcept(QStringLiteral("Sleep"),
            { QStringLiteral("e2"), QStringLiteral("gone"), QStringLiteral("e5"), QStringLiteral("e2") });
        const auto definer = drawer(sleep);
        QCOMPARE(definer->mentions()->rowCount(), 2);
        // Rows are ordered by date and not by the id list: e5 (6 June) comes before e2 (3 June),
        // although e2 is listed first.
        QCOMPARE(definer->mentions()->get(0), newer);
        QVERIFY(definer->defining());
        QTRY_COMPARE(sleep->aiDefinition(), QStringLiteral("Rest the brain needs."));
        // Checked without another wait, so the flag has to drop together with the arrival of the
        // definition.
        QVERIFY(!definer->defining());
        // The comparison is exact, so the stamp must come from the fixture's clock.
        QCOMPARE(sleep->aiDefinedAt(), m_app->clock.now());
        const QString sent = ProviderReplies::userText(m_server->requests().constFirst());
        QVERIFY(sent.indexOf(QStringLiteral("1. \"Episode e5\": Newer summary.")) >= 0);
        QVERIFY(sent.indexOf(QStringLiteral("2. \"Episode e2\": Older summary.")) >= 0);
        // Stored, not only shown: a second look at the file finds it.
        ctx()->save();
        QCOMPARE(m_server->requestCount(), 1);
        // The same concept shown again, even as another record of its name, asks nothing more.
        definer->setShown(nullptr);
        // Showing null in between makes this a real change of concept rather than a repeat of the
        // same value.
        definer->setShown(sleep);
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(), 1);
    }

    // The rows differ in provider, model and stored definition; the last column is the number of
    // requests that opening a drawer should cause.
    void whatStartsARequest_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("definition"); // "-" for none stored
        QTest::addColumn<int>("requests");
        QTest::newRow("no definition") << "anthropic"
                                       << ""
                                       << "-" << 1;
        QTest::newRow("a definition") << "anthropic"
                                      << ""
                                      << "Known." << 0;
        // A null definition means never asked, an empty one means already answered, so this row
        // sends nothing.
        QTest::newRow("an empty definition counts as one") << "anthropic"
                                                           << ""
                                                           << "" << 0;
        QTest::newRow("openai without a model takes its default") << "openai"
                                                                  << ""
                                                                  << "-" << 1;
        // A custom provider has no default model to fall back on, unlike OpenAI in the row above.
        QTest::newRow("custom needs its model") << "custom"
                                                << ""
                                                << "-" << 0;
        QTest::newRow("custom with a model") << "custom"
                                             << "m1"
                                             << "-" << 1;
    }

    void whatStartsARequest()
    {
        QFETCH(QString, provider);
        QFETCH(QString, model);
        QFETCH(QString, definition);
        QFETCH(int, requests);
        configure(provider, model);
        // "-" becomes a null string. The middle branch gives a string that is empty but not null,
        // whatever the fetched value was.
        Concept *focus = addConcept(QStringLiteral("Focus"), { QStringLiteral("e1") },
            definition == QLatin1String("-") ? QString()
                : definition.isEmpty()       ? QStringLiteral("")
                                             : definition);
        const auto definer = drawer(focus);
        // With all keys set, only "custom" with an empty model is incomplete.
        QCOMPARE(definer->configured(), provider != QLatin1String("custom") || !model.isEmpty());
        if (requests > 0)
            QTRY_COMPARE(focus->aiDefinition(), QStringLiteral("Defined."));
        // A request that must not happen cannot be waited for, so this leaves time for a stray one
        // to reach the server. It also catches a second request in the rows that expect one.
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(), requests);
        QCOMPARE(definer->defining(), false);
    }

    void snippetsAreSummariesOrTheLinesThatNameTheConcept()
    {
        configure();
        // Eight mentioning episodes, newest first: e8 has a summary, e7 lines that name the concept in
        // lower case, e6 names it only from its 201st line; only the first six are sent.
        Episode *e8 = ctx()->fetchById<Episode>(QStringLiteral("e8"));
        e8->setAiSummary(QStringLiteral("All about deep work."));
        Episode *e7 = ctx()->fetchById<Episode>(QStringLiteral("e7"));
        Episode *e6 = ctx()->fetchById<Episode>(QStringLiteral("e6"));
        // Five lines match, but only the first three may appear in the snippet, joined by " … ".
        for (int i = 0; i < 5; ++i) {
            auto *line = new TranscriptLineModel(i, QStringLiteral("deep work %1").arg(i), {}, i);
            line->setEpisode(e7);
            ctx()->insert(line);
        }
        for (int i = 0; i < 250; ++i) {
            auto *line
                = new TranscriptLineModel(i, i >= 200 ? QStringLiteral("Deep Work") : QStringLiteral("x"), {}, i);
            line->setEpisode(e6);
            ctx()->insert(line);
        }
        ctx()->save();
        QStringList all;
        // Listed oldest first, the reverse of the order expected in the prompt.
        for (int i = 1; i <= 8; ++i)
            all.append(QStringLiteral("e%1").arg(i));
        const auto definer = drawer(addConcept(QStringLiteral("Deep Work"), all));
        QTRY_COMPARE(m_server->requestCount(), 1);
        const QString sent = ProviderReplies::userText(m_server->requests().constFirst());
        QVERIFY(sent.contains(QStringLiteral("1. \"Episode e8\": All about deep work.\n")));
        QVERIFY(sent.contains(QStringLiteral("2. \"Episode e7\": deep work 0 … deep work 1 … deep work 2\n")));
        // An episode without a matching line keeps its number and title, with an empty snippet.
        QVERIFY(sent.contains(QStringLiteral("3. \"Episode e6\": \n")));
        // Newest first, e8 is number 1 and e3 number 6, so e2 and e1 fall outside the six.
        QVERIFY(sent.contains(QStringLiteral("6. \"Episode e3\"")));
        QVERIFY(!sent.contains(QStringLiteral("Episode e2")));
    }

    // Runs three regenerations on one drawer: a success, a provider failure and an empty answer.
    // Only the first may change the stored text.
    void regenerateReplacesTheDefinitionAndAFailureLeavesIt()
    {
        configure();
        Concept *sleep = addConcept(QStringLiteral("Sleep"), { QStringLiteral("e1") }, QStringLiteral("Old."));
        const auto definer = drawer(sleep);
        QCOMPARE(m_server->requestCount(), 0);
        m_answers.insert(QStringLiteral("Sleep"), { QStringLiteral("New."), 100 });
        definer->regenerate();
        QVERIFY(definer->defining());
        // The old text stays in place while the request is open.
        QCOMPARE(sleep->aiDefinition(), QStringLiteral("Old."));
        QTRY_COMPARE(sleep->aiDefinition(), QStringLiteral("New."));
        QVERIFY(!definer->defining());

        // The definition is left null because the handler ignores it for a status other than 200.
        m_answers.insert(QStringLiteral("Sleep"), { {}, 0, 529 });
        definer->regenerate();
        QTRY_VERIFY(!definer->defineError().isEmpty());
        QVERIFY(definer->defineError().startsWith(QStringLiteral("Anthropic Claude failed (529)")));
        QCOMPARE(sleep->aiDefinition(), QStringLiteral("New."));
        // An empty answer stores nothing either.
        m_answers.insert(QStringLiteral("Sleep"), { QString() });
        definer->regenerate();
        // regenerate() clears the previous error at once, before the new reply is in.
        QVERIFY(definer->defineError().isEmpty());
        QTRY_VERIFY(!definer->defining());
        QCOMPARE(sleep->aiDefinition(), QStringLiteral("New."));
    }

    // The first request comes from opening the drawer and fails; regenerate() then serves as the
    // retry.
    void tryAgainAfterAFailure()
    {
        configure();
        m_answers.insert(QStringLiteral("Focus"), { {}, 0, 500 });
        Concept *focus = addConcept(QStringLiteral("Focus"), { QStringLiteral("e1") });
        const auto definer = drawer(focus);
        QTRY_VERIFY(!definer->defineError().isEmpty());
        QVERIFY(!definer->defining());
        m_answers.insert(QStringLiteral("Focus"), { QStringLiteral("Attention held."), 100 });
        definer->regenerate();
        QVERIFY(definer->defineError().isEmpty());
        QVERIFY(definer->defining());
        QTRY_COMPARE(focus->aiDefinition(), QStringLiteral("Attention held."));
        QVERIFY(!definer->defining());
        // Without complete settings the button asks nothing.
        AppSettings settings = m_app->store->settings();
        settings.anthropicKey.clear();
        m_app->store->setSettings(settings);
        // The drawer was opened with complete settings, so configured() has to follow the store's
        // present ones.
        QVERIFY(!definer->configured());
        definer->regenerate();
        QVERIFY(!definer->defining());
        // The two are the failed request and its retry; the call without a key adds none.
        QCOMPARE(m_server->requestCount(), 2);
    }

    // An answer is matched to a concept by name when it arrives, not through the record that was
    // shown when it was asked for.
    void theAnswerGoesToTheConceptOfItsNameAsItIsNow()
    {
        configure();
        m_answers.insert(QStringLiteral("Sleep"), { QStringLiteral("Rest."), 200 });
        m_answers.insert(QStringLiteral("Focus"), { QStringLiteral("Attention."), 200 });
        Concept *sleep = addConcept(QStringLiteral("Sleep"), { QStringLiteral("e1") });
        Concept *focus = addConcept(QStringLiteral("Focus"), { QStringLiteral("e1") });
        const auto sleepDrawer = drawer(sleep);
        const auto focusDrawer = drawer(focus);
        // Both requests must have reached the server before the rows go; the 200 ms delays leave
        // time to replace them.
        QTRY_COMPARE(m_server->requestCount(), 2);
        // Meanwhile the library is rebuilt: Sleep's row is replaced by a new row of that name, and Focus
        // is gone altogether.
        ctx()->remove(sleep);
        ctx()->remove(focus);
        ctx()->save();
        auto *rebuilt = new Concept(QStringLiteral("Sleep"), QStringLiteral("Body"), 2, { QStringLiteral("e1") }, {});
        ctx()->insert(rebuilt);
        ctx()->save();
        // Waits on the flags because Focus no longer has a row whose definition could be watched.
        QTRY_VERIFY(!sleepDrawer->defining() && !focusDrawer->defining());
        QCOMPARE(rebuilt->aiDefinition(), QStringLiteral("Rest."));
        QVERIFY(!find(QStringLiteral("Focus")));
        // Only the rebuilt Sleep is left: the answer for Focus must not create a row.
        QCOMPARE(ctx()->count<Concept>(), 1);
    }

    // A request that started because a concept was shown belongs to that showing, so moving on or
    // closing the drawer calls it off. The test after this one covers regenerate(), which behaves
    // differently.
    void aRequestCalledOffSaysNothing()
    {
        configure();
        m_answers.insert(QStringLiteral("Sleep"), { QStringLiteral("Rest."), 300 });
        m_answers.insert(QStringLiteral("Focus"), { QStringLiteral("Attention."), 300 });
        Concept *sleep = addConcept(QStringLiteral("Sleep"), { QStringLiteral("e1") });
        Concept *focus = addConcept(QStringLiteral("Focus"), { QStringLiteral("e1") });
        // Empty but not null, so showing this concept starts no request that could hide the effect
        // of the cancellation.
        Concept *blank = addConcept(QStringLiteral("Editing"), { QStringLiteral("e1") }, QLatin1String(""));
        const auto definer = drawer(sleep);
        QTRY_COMPARE(requestsFor(QStringLiteral("Sleep")), 1);
        // Moving on to a concept whose (empty) definition asks nothing: no error under it.
        definer->setShown(blank);
        QVERIFY(!definer->defining());
        // Then to one without: its request runs, and the Sleep request never lands.
        definer->setShown(focus);
        QVERIFY(definer->defining());
        QTRY_COMPARE(focus->aiDefinition(), QStringLiteral("Attention."));
        // Longer than the 300 ms delay, so a Sleep answer that was still on its way would have
        // landed by now.
        QTest::qWait(400);
        QVERIFY(sleep->aiDefinition().isNull());
        QVERIFY(definer->defineError().isEmpty());
        QVERIFY(!definer->defining());

        // A drawer that closes calls its own request off.
        sleep->setAiDefinition(QString());
        auto closing = drawer(sleep);
        // The count includes the request from the first drawer. Waiting for the second makes sure
        // the drawer closes with its request open.
        QTRY_COMPARE(requestsFor(QStringLiteral("Sleep")), 2);
        closing.reset();
        QTest::qWait(400);
        QVERIFY(sleep->aiDefinition().isNull());
    }

    // A request made by regenerate() is not tied to the drawer that started it. It is dropped only
    // when a request for another concept follows.
    void regenerateRunsToItsEndWhileItsNameIsTheLastAskedFor()
    {
        configure();
        m_answers.insert(QStringLiteral("Sleep"), { QStringLiteral("Rest, again."), 200 });
        m_answers.insert(QStringLiteral("Focus"), { QStringLiteral("Attention."), 300 });
        Concept *sleep = addConcept(QStringLiteral("Sleep"), { QStringLiteral("e1") }, QStringLiteral("Rest."));
        Concept *mixing = addConcept(QStringLiteral("Mixing"), { QStringLiteral("e1") }, QStringLiteral("Levels."));
        Concept *focus = addConcept(QStringLiteral("Focus"), { QStringLiteral("e1") });

        // Moving on to a concept that has a definition, or closing the drawer, keeps it running.
        auto definer = drawer(sleep);
        definer->regenerate();
        definer->setShown(mixing);
        QTRY_COMPARE(sleep->aiDefinition(), QStringLiteral("Rest, again."));
        // A new text, so that this arrival can be told from the previous one.
        m_answers.insert(QStringLiteral("Sleep"), { QStringLiteral("Rest, once more."), 200 });
        definer->setShown(sleep);
        definer->regenerate();
        // The drawer is destroyed before the delayed reply, so the running request must not depend
        // on it.
        definer.reset();
        QTRY_COMPARE(sleep->aiDefinition(), QStringLiteral("Rest, once more."));

        // A concept asked for later wins: the earlier answer is dropped.
        m_answers.insert(QStringLiteral("Sleep"), { QStringLiteral("Dropped."), 100 });
        definer = drawer(sleep);
        definer->regenerate();
        definer->setShown(focus);
        QTRY_COMPARE(focus->aiDefinition(), QStringLiteral("Attention."));
        QCOMPARE(sleep->aiDefinition(), QStringLiteral("Rest, once more."));
        QVERIFY(!definer->defining());
    }
};

TUVO_TEST_MAIN(TestConceptDefiner)
#include "tst_conceptdefiner.moc"
