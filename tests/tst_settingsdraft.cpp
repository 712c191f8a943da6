/*
 * Checks the draft behind the settings page: how edits wait, merge with the store and get saved,
 * and how a provider connection is tested with values not yet saved. Edits go in through edit(),
 * the fixture's clock is advanced by hand to run the save timers, and the results are read from
 * the draft, the store, the database rows and the fixture's secrets. Keys are stored
 * asynchronously and connection tests use real sockets on a LoopbackServer, so those parts wait on
 * the event loop and not on the clock.
 */
#include "AppStoreFixture.h"
#include "LoopbackServer.h"
#include "Models/AppSettingsRecord.h"
#include "Platform/Hosts.h"
#include "Screens/Settings/SettingsDraft.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

using Save = SettingsDraft::SaveStatus;
using Test = SettingsDraft::TestStatus;

// The store with its settings loaded, as the settings page finds it.
struct Loaded : AppStoreFixture
{
    Loaded() : AppStoreFixture(false)
    {
        // The spy exists before attach(), so the signal cannot slip by unnoticed. Tests rely on
        // the settings being loaded when the constructor returns.
        QSignalSpy loaded(store.get(), &AppStore::settingsLoaded);
        store->attach(context.get());
        loaded.wait(10000);
    }
};

// One edit of the draft, as a control of the page makes it.
template<class Fn> void edit(SettingsDraft &draft, Fn change)
{
    // The draft gets a whole new value, not a single field, and has to find out by comparison what
    // was changed. Setting an equal value is therefore no edit.
    AppSettings value = draft.settings();
    change(value);
    draft.setSettings(value);
}

// Lets the secret store's queued answers arrive.
void settle(SettingsDraft &draft)
{
    // The rows are written when the timer fires, but the status stays at Saving until the secret
    // store has answered. Those answers come through the event loop, so advancing the clock does
    // not bring them.
    QTRY_VERIFY(draft.saveStatus() != Save::Saving);
}

QString storedText(ModelContext *ctx, const QString &key)
{
    // Reads the row through the context instead of asking the draft or the store. The marker for a
    // missing row keeps it apart from a row whose text is empty, a difference that
    // aFailedSaveSaysWhichPartFailed needs.
    const QList<AppSettingsRecord *> rows
        = ctx->fetch<AppSettingsRecord>({ QStringLiteral("key = ?"), { key }, {}, 1 });
    return rows.isEmpty() ? QStringLiteral("<no row>") : rows.first()->stringValue();
}

ScriptedReply reply(const QByteArray &body, int status = 200, int delayMs = 0)
{
    ScriptedReply r = ScriptedReply::text(body, "application/json", status);
    r.delayMs = delayMs;
    return r;
}

} // namespace

class TestSettingsDraft : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackServer> m_server;

private slots:
    // A fresh server for each test starts its request counts at zero and holds no routes of an
    // earlier test. Hosts::current() is shared by the whole process, so the three built-in
    // providers are redirected here; the custom one gets its address from the draft.
    void init()
    {
        m_server = std::make_unique<LoopbackServer>();
        Hosts::current().anthropic = m_server->url();
        Hosts::current().openai = m_server->url();
        Hosts::current().gemini = m_server->url();
    }
    void cleanup()
    {
        m_server.reset();
        // Without this, code run after the last test would still point at a server that is gone.
        Hosts::current() = Hosts::defaults();
    }

    void takingTheStoredSettingsIsNoEdit()
    {
        Loaded f;
        AppSettings stored;
        stored.userName = QStringLiteral("Ada");
        stored.accentHex = QStringLiteral("#0075de");
        // Stored before the spy is created, so the spy counts only saves that the draft causes.
        f.store->saveSettings(stored);
        QSignalSpy saved(f.context.get(), &ModelContext::saved);

        SettingsDraft draft;
        draft.setStore(f.store.get());
        QCOMPARE(draft.settings(), stored);
        QCOMPARE(draft.saveStatus(), Save::Idle);
        // Far longer than the 600 ms wait: had taking over the settings counted as an edit, its
        // save would have happened by now.
        f.clock.advance(5000);
        QCOMPARE(saved.count(), 0);
    }

    void typingSavesOnce600msAfterTheLastLetterThenShowsSavedFor1500ms()
    {
        Loaded f;
        SettingsDraft draft;
        draft.setStore(f.store.get());
        QSignalSpy saved(f.context.get(), &ModelContext::saved);
        // Edits come at 0, 300 and 600 ms, and the loop ends at 900. Each one restarts the wait,
        // so the save is due at 1200, 600 ms after the last.
        for (const QString &name : { QStringLiteral("A"), QStringLiteral("Ad"), QStringLiteral("Ada") }) {
            edit(draft, [&](AppSettings &s) { s.userName = name; });
            QCOMPARE(draft.saveStatus(), Save::Pending);
            f.clock.advance(300);
        }
        QCOMPARE(saved.count(), 0);
        // Steps to 1199 and then to 1200 ms, which pins the delay to the millisecond.
        f.clock.advance(299);
        QCOMPARE(saved.count(), 0);
        f.clock.advance(1);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(f.store->settings().userName, QStringLiteral("Ada"));
        settle(draft);
        QCOMPARE(draft.saveStatus(), Save::Saved);

        // An edit while "Saved" shows starts over; the earlier wait never brings back "idle".
        f.clock.advance(1000);
        edit(draft, [](AppSettings &s) { s.userName = QStringLiteral("Ada L"); });
        QCOMPARE(draft.saveStatus(), Save::Pending);
        // "Saved" would have ended 1500 ms after it began, which is now 1599 ms ago. Had the
        // earlier timer not been dropped, the status would read Idle here instead of Pending.
        f.clock.advance(599);
        QCOMPARE(draft.saveStatus(), Save::Pending);
        f.clock.advance(1);
        settle(draft);
        QCOMPARE(draft.saveStatus(), Save::Saved);
        // The full 1500 ms run again from the second save, with nothing left over from the first.
        f.clock.advance(1499);
        QCOMPARE(draft.saveStatus(), Save::Saved);
        f.clock.advance(1);
        QCOMPARE(draft.saveStatus(), Save::Idle);
        QCOMPARE(saved.count(), 2);

        // The same value again is no edit.
        draft.setSettings(draft.settings());
        QCOMPARE(draft.saveStatus(), Save::Idle);
    }

    void aWaitingEditIsSavedWhenThePageGoesOrTheWindowCloses_data()
    {
        // With both flags false the draft itself is destroyed, as happens when its page goes away.
        QTest::addColumn<bool>("closeWindow");
        QTest::addColumn<bool>("navigate");
        QTest::newRow("page goes") << false << false;
        QTest::newRow("another page is chosen") << false << true;
        QTest::newRow("window closes") << true << false;
    }
    void aWaitingEditIsSavedWhenThePageGoesOrTheWindowCloses()
    {
        QFETCH(bool, closeWindow);
        QFETCH(bool, navigate);
        Loaded f;
        // The store must be on the settings page first, or navigating to another page would not be
        // leaving it.
        f.store->goTo(AppView::settings());
        // Held by pointer so that the test can destroy it in the middle.
        auto draft = std::make_unique<SettingsDraft>();
        draft->setStore(f.store.get());
        edit(*draft, [](AppSettings &s) {
            s.userName = QStringLiteral("Grace");
            s.openaiKey = QStringLiteral("sk-late");
        });
        // Half of the 600 ms wait: the edit is still unsaved, and only leaving can save it.
        f.clock.advance(300);
        if (closeWindow) {
            // The flush writes the edits at once, but the keys are still on their way to the
            // secret store. Whoever closes the window has to wait for settingsKeysSettled while
            // settingsKeyWritesPending() is true, or the key could be lost.
            f.store->flushSettingsEdits();
            QVERIFY(f.store->settingsKeyWritesPending());
            QSignalSpy settled(f.store.get(), &AppStore::settingsKeysSettled);
            QVERIFY(settled.wait());
            QVERIFY(!f.store->settingsKeyWritesPending());
        } else if (navigate) {
            f.store->navigate(AppView::knowledge());
        } else {
            draft.reset();
        }
        // The settings must be in the store right away, without a wait; only the key may arrive
        // later.
        QCOMPARE(f.store->settings().userName, QStringLiteral("Grace"));
        QTRY_COMPARE(f.secrets.entries.value(QStringLiteral("openaiKey")), QStringLiteral("sk-late"));

        // Leaving once it is saved saves nothing more.
        QSignalSpy saved(f.context.get(), &ModelContext::saved);
        f.clock.advance(1000);
        // Where the page went away above, the pointer is already null and this does nothing. In
        // the other cases it destroys a draft that has nothing left to save.
        draft.reset();
        QCOMPARE(saved.count(), 0);
    }

    void aSaveKeepsWhatOthersChangedMeanwhile()
    {
        Loaded f;
        SettingsDraft draft;
        draft.setStore(f.store.get());
        // Left unsaved on purpose, so that the change from elsewhere meets an edit that is still
        // waiting.
        edit(draft, [](AppSettings &s) { s.localWhisperModel = QStringLiteral("openai_whisper-small"); });

        // The dock's rate and the episode page's model pick, while the page is open.
        AppSettings elsewhere = f.store->settings();
        elsewhere.playbackRate = 1.5;
        elsewhere.localWhisperModel = QStringLiteral("openai_whisper-medium");
        elsewhere.transcribeLanguage = QStringLiteral("de");
        // Stores a different whisper model together with two fields the draft never touched. The
        // merge goes field by field: untouched ones follow the store at once, and the edited one
        // keeps the draft's value.
        f.store->saveSettings(elsewhere);
        QCOMPARE(draft.settings().playbackRate, 1.5);
        QCOMPARE(draft.settings().transcribeLanguage, QStringLiteral("de"));

        // Restarts the wait, so the one save after it carries both edits. Writing the draft as it
        // was first loaded would undo the rate and the language here.
        edit(draft, [](AppSettings &s) { s.userName = QStringLiteral("Ada"); });
        f.clock.advance(600);
        const AppSettings live = f.store->settings();
        QCOMPARE(live.playbackRate, 1.5);
        QCOMPARE(live.transcribeLanguage, QStringLiteral("de"));
        QCOMPARE(live.userName, QStringLiteral("Ada"));
        // The page's own edit of the same field wins.
        QCOMPARE(live.localWhisperModel, QStringLiteral("openai_whisper-small"));
    }

    void anEmptiedKeyFieldStoresNoKey()
    {
        Loaded f;
        SettingsDraft draft;
        draft.setStore(f.store.get());
        edit(draft, [](AppSettings &s) {
            s.geminiKey = QStringLiteral("AIza ");
            s.anthropicKey = QLatin1String("");
        });
        QCOMPARE(draft.settings().geminiKey, QStringLiteral("AIza ")); // as typed, space and all
        // isNull is stricter than isEmpty, which a non-null empty string would pass too: "no key"
        // has a single form, in the draft as well as in the store after the save.
        QVERIFY(draft.settings().anthropicKey.isNull());
        f.clock.advance(600);
        settle(draft);
        QVERIFY(f.store->settings().anthropicKey.isNull());
        QVERIFY(!f.secrets.entries.contains(QStringLiteral("anthropicKey")));
    }

    void aFailedSaveSaysWhichPartFailed_data()
    {
        QTest::addColumn<bool>("breakRows");
        QTest::addColumn<QStringList>("failingSecrets");
        QTest::addColumn<QStringList>("unstored");
        QTest::newRow("keyring refuses a key")
            << false << QStringList { QStringLiteral("openaiKey") } << QStringList { QStringLiteral("OpenAI") };
        // The edit below never sets customKey, yet its failure is reported. A save thus also asks
        // the keyring to remove keys that are not set, and says so when that fails.
        QTest::newRow("keyring cannot delete a removed key") << false << QStringList { QStringLiteral("customKey") }
                                                             << QStringList { QStringLiteral("custom provider") };
        // With broken rows, only rowsUnsaved() is expected to report; no key is named.
        QTest::newRow("rows") << true << QStringList() << QStringList();
    }
    void aFailedSaveSaysWhichPartFailed()
    {
        QFETCH(bool, breakRows);
        QFETCH(QStringList, failingSecrets);
        QFETCH(QStringList, unstored);
        Loaded f;
        for (const QString &name : failingSecrets)
            f.secrets.failing.insert(name);
        if (breakRows) {
            // Renaming the table through a second connection makes the store's next write fail.
            // The block matters: removeDatabase needs every QSqlDatabase handle of that name to be
            // gone, so it is called after the block. For rows that never opened the connection it
            // does nothing.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("breaker"));
            db.setDatabaseName(f.storePath);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE AppSettingsRecord RENAME TO Elsewhere")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("breaker"));
        SettingsDraft draft;
        draft.setStore(f.store.get());
        edit(draft, [](AppSettings &s) { s.openaiKey = QStringLiteral("sk-secret"); });
        f.clock.advance(600);
        // The save ends as Failed only after the keyring has answered too, so both parts can be
        // reported together.
        settle(draft);
        QCOMPARE(draft.saveStatus(), Save::Failed);
        QCOMPARE(draft.rowsUnsaved(), breakRows);
        QCOMPARE(draft.unstoredKeys(), unstored);
        // "Failed" stays until the next edit.
        f.clock.advance(5000);
        QCOMPARE(draft.saveStatus(), Save::Failed);
        // Never a key in the clear in place of the keyring.
        if (!breakRows)
            QCOMPARE(storedText(f.context.get(), QStringLiteral("openaiKey")), QString());
        // A new edit withdraws the whole report, both the row flag and the key names, and starts a
        // new wait.
        edit(draft, [](AppSettings &s) { s.userName = QStringLiteral("x"); });
        QCOMPARE(draft.saveStatus(), Save::Pending);
        QVERIFY(!draft.rowsUnsaved());
        QVERIFY(draft.unstoredKeys().isEmpty());
    }

    void theConnectionTestUsesTheUnsavedDraft_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The reply has blanks around its text, while the test expects plain "ok": the shown reply
        // is trimmed.
        QTest::newRow("anthropic") << "anthropic"
                                   << "/v1/messages" << QByteArray(R"({"content":[{"type":"text","text":" ok\n"}]})");
        QTest::newRow("openai") << "openai"
                                << "/v1/chat/completions"
                                << QByteArray(R"({"choices":[{"message":{"content":"ok"}}]})");
        // The draft sets no Gemini model, so the path holds the default one and has to change
        // along with it.
        QTest::newRow("gemini") << "gemini"
                                << "/v1beta/models/gemini-3.1-flash-lite-preview:generateContent"
                                << QByteArray(R"({"candidates":[{"content":{"parts":[{"text":"ok"}]}}]})");
        // The base URL given below ends in a slash, and the path must still be joined without a
        // double one.
        QTest::newRow("custom") << "custom"
                                << "/compat/v1/chat/completions"
                                << QByteArray(R"({"choices":[{"message":{"content":"ok"}}]})");
    }
    void theConnectionTestUsesTheUnsavedDraft()
    {
        QFETCH(QString, provider);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        Loaded f;
        m_server->route(path, reply(body));
        SettingsDraft draft;
        draft.setStore(f.store.get());
        edit(draft, [&](AppSettings &s) {
            s.summaryProvider = provider;
            s.anthropicKey = s.openaiKey = s.geminiKey = s.customKey = QStringLiteral("key-") + provider;
            s.customBaseURL = m_server->url(QStringLiteral("/compat/v1/")).toString();
            s.customModel = QStringLiteral("local-model");
        });
        draft.testConnection();
        // Running is set before testConnection() returns, so the page can show it at once.
        QCOMPARE(draft.testStatus(), Test::Running);
        QTRY_COMPARE(draft.testStatus(), Test::Succeeded);
        QCOMPARE(draft.testReply(), QStringLiteral("ok"));
        QVERIFY(draft.testMilliseconds() >= 0);
        QCOMPARE(m_server->requestCount(path), 1);
        // The clock never moved, so the edit is still waiting and the test must have used the
        // draft's values. The anthropic row cannot show this, as its provider equals the stored
        // one; the other three do.
        QCOMPARE(f.store->settings().summaryProvider, QStringLiteral("anthropic")); // still unsaved
    }

    void failedTestsShowTheErrorsMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");
        // The provider's own answer follows the status code, so the user sees the actual reason.
        // The same body is scripted for all rows, but only requests that are sent can get it.
        QTest::newRow("bad key") << "sk-wrong" << 401
                                 << "OpenAI failed (401): {\"error\":{\"message\":\"Incorrect API key\"}}" << 1;
        // The last column is the number of requests that reach the server. For a missing key and
        // for one with a line break it is 0: both are caught before anything is sent.
        QTest::newRow("no key") << "" << 200 << "Add your OpenAI API key in Settings." << 0;
        QTest::newRow("line break in the key")
            << "sk-one\nsk-two" << 200
            << "Your OpenAI API key contains a line break or another control character. Enter it again in Settings."
            << 0;
        // An empty message: the connection breaks, and the platform's words follow the provider's label.
        QTest::newRow("connection breaks") << "sk-ok" << 200 << "" << 1;
    }
    void failedTestsShowTheErrorsMessage()
    {
        QFETCH(QString, key);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, requests);
        Loaded f;
        ScriptedReply answer = reply(R"({"error":{"message":"Incorrect API key"}})", status);
        if (message.isEmpty())
            answer.dropAfter = 0;
        m_server->route(QStringLiteral("/v1/chat/completions"), answer);
        SettingsDraft draft;
        draft.setStore(f.store.get());
        edit(draft, [&](AppSettings &s) {
            s.summaryProvider = QStringLiteral("openai");
            s.openaiKey = key;
        });
        // keyProblem speaks up only for the key with the line break. A field without a key is no
        // problem by itself and is reported only when a test is run.
        QCOMPARE(SettingsDraft::keyProblem(key, QStringLiteral("OpenAI")).isEmpty(), !key.contains(u'\n'));
        draft.testConnection();
        QTRY_COMPARE(draft.testStatus(), Test::Failed);
        if (message.isEmpty())
            QVERIFY(draft.testError().startsWith(QStringLiteral("OpenAI")));
        else
            QCOMPARE(draft.testError(), message);
        // Counts all paths, so a request to a wrong address would show up too.
        QCOMPARE(m_server->requestCount(), requests);
    }

    void anEditOfWhatTheTestSentDropsItsOutcome()
    {
        Loaded f;
        // The 300 ms delay leaves time to edit, or to start a second test, while the first is
        // still running.
        m_server->route(
            QStringLiteral("/v1/chat/completions"), reply(R"({"choices":[{"message":{"content":"ok"}}]})", 200, 300));
        SettingsDraft draft;
        draft.setStore(f.store.get());
        edit(draft, [](AppSettings &s) {
            s.summaryProvider = QStringLiteral("openai");
            s.openaiKey = QStringLiteral("sk-1");
        });

        // A key pasted while the test runs: the late answer is not shown beside it.
        draft.testConnection();
        edit(draft, [](AppSettings &s) { s.openaiKey = QStringLiteral("sk-2"); });
        QCOMPARE(draft.testStatus(), Test::Idle);
        // Twice the server's delay, so the answer for sk-1 has had time to arrive and must have
        // been ignored.
        QTest::qWait(600);
        QCOMPARE(draft.testStatus(), Test::Idle);

        // Edits of what this test does not send keep its outcome; the provider's own settings drop it.
        draft.testConnection();
        QTRY_COMPARE(draft.testStatus(), Test::Succeeded);
        // The Gemini model and the Anthropic key belong to providers that were not tested, and the
        // other two fields are not sent, so the outcome still holds.
        edit(draft, [](AppSettings &s) {
            s.geminiModel = QStringLiteral("gemini-2.5-pro");
            s.anthropicKey = QStringLiteral("sk-ant");
            s.appLanguage = QStringLiteral("de");
            s.userName = QStringLiteral("Ada");
        });
        QCOMPARE(draft.testStatus(), Test::Succeeded);
        // The summary model is part of the OpenAI request, so the earlier success says nothing
        // about the new value.
        edit(draft, [](AppSettings &s) { s.openaiSummaryModel = QStringLiteral("gpt-4o"); });
        QCOMPARE(draft.testStatus(), Test::Idle);
        draft.testConnection();
        QTRY_COMPARE(draft.testStatus(), Test::Succeeded);
        edit(draft, [](AppSettings &s) { s.summaryProvider = QStringLiteral("gemini"); });
        QCOMPARE(draft.testStatus(), Test::Idle);

        // A second test drops the first: only one answer is shown.
        edit(draft, [](AppSettings &s) { s.summaryProvider = QStringLiteral("openai"); });
        // Created after the edit above, so that only the two test runs are counted.
        QSignalSpy changed(&draft, &SettingsDraft::testChanged);
        draft.testConnection();
        draft.testConnection();
        QTRY_COMPARE(draft.testStatus(), Test::Succeeded);
        // Longer than the server's delay, so the answer to the dropped test would have come in by
        // now; shown, it would be a fourth change.
        QTest::qWait(400);
        QCOMPARE(changed.count(), 3); // running, running again, the one outcome
    }
};

TUVO_TEST_MAIN(TestSettingsDraft)
#include "tst_settingsdraft.moc"
