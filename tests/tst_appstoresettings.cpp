/*
 * Follows the settings between the database rows, the secret store, the live AppSettings value and
 * the audio player. Loading reads the rows at once and then waits for the secret store, so
 * settingsLoaded marks the end of a load and the tests wait for it. Saving writes a row per key,
 * but provider keys go to the secret store and their rows stay empty. Most tests use the fixture's
 * fake store, whose `entries` and `failing` they edit directly; two can also run against the
 * system keyring. reopen() gives a new store on the same data, which shows what really was kept.
 */
#include "AppStoreFixture.h"
#include "Models/AppSettingsRecord.h"
#include "Platform/SecretStore.h"
#include "Playback/AudioPlayerStore.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <optional>

namespace {

// Gives null both for a missing key and for a duplicated one, so a use of the result also relies
// on there being exactly one row.
AppSettingsRecord *row(ModelContext *ctx, const QString &key)
{
    const QList<AppSettingsRecord *> rows
        = ctx->fetch<AppSettingsRecord>({ QStringLiteral("key = ?"), { key }, {}, -1 });
    return rows.size() == 1 ? rows.first() : nullptr;
}

// Leaves number and flag as invalid variants unless given, which stands for an empty column. The
// save here also raises ModelContext::saved, so a test that counts saves must create its spy after
// adding rows.
void addRow(
    ModelContext *ctx, const QString &key, const QString &text, const QVariant &number = {}, const QVariant &flag = {})
{
    ctx->insert(new AppSettingsRecord(key, text, number, flag));
    ctx->save();
}

// Loads again (as a new attach does) and waits for the secret store's answers.
void reload(AppStoreFixture &f)
{
    // Created before attach(), so the signal cannot be missed however early it comes.
    QSignalSpy loaded(f.store.get(), &AppStore::settingsLoaded);
    f.store->attach(f.context.get());
    QVERIFY(loaded.wait(10000));
}

// Takes the settings table away behind the context's back, so its next read of the rows fails.
void breakSettingsTable(const QString &storePath)
{
    {
        // A connection of its own under another name, so the one the context uses stays open and
        // untouched.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("breaker"));
        db.setDatabaseName(storePath);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Renaming keeps the rows but makes a query on the old table name fail.
        QVERIFY(q.exec(QStringLiteral("ALTER TABLE AppSettingsRecord RENAME TO Elsewhere")));
    }
    // The inner block has ended, so the query and the database handle are gone. Qt requires this
    // before a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("breaker"));
}

// What the secret store holds under `name` (null for no entry), once it has answered.
QString stored(SecretStore *secrets, const QString &name)
{
    QObject context;
    // The optional separates "not answered yet" from an answer with a null text, which means that
    // there is no entry.
    std::optional<QString> value;
    secrets->read(name, &context, [&value](SecretStore::Status, const QString &text) { value = text; });
    // Runs the event loop until the answer arrives. Stopping the program on a timeout also means
    // that the callback cannot write to these locals after they are gone.
    if (!QTest::qWaitFor([&value] { return value.has_value(); }, 10000))
        qFatal("the secret store never answered");
    return *value;
}

// A null value removes the entry, while an empty but non-null one is written. Either way it waits
// for the answer but does not look at the status.
void put(SecretStore *secrets, const QString &name, const QString &value)
{
    QObject context;
    bool answered = false;
    const auto done = [&answered](SecretStore::Status) { answered = true; };
    if (value.isNull())
        secrets->remove(name, &context, done);
    else
        secrets->write(name, value, &context, done);
    if (!QTest::qWaitFor([&answered] { return answered; }, 10000))
        qFatal("the secret store never answered");
}

} // namespace

class TestAppStoreSettings : public QObject
{
    Q_OBJECT

private slots:
    void noRowsGiveTheDefaults()
    {
        AppStoreFixture f(false);
        // Moved away from the default first, so that finding 1.0 after the load proves that the
        // load sets the player's rate.
        f.player->setPlaybackRateValue(1.5);
        QSignalSpy saved(f.context.get(), &ModelContext::saved);
        reload(f);
        QCOMPARE(f.store->settings(), AppSettings());
        QCOMPARE(f.player->playbackRate(), 1.0);
        // Loading from an empty table must not write: the defaults stay in memory and no row is
        // created.
        QCOMPARE(saved.count(), 0);
        QVERIFY(f.context->fetch<AppSettingsRecord>().isEmpty());
    }

    // A value is taken from the column that belongs to its key. The playbackRate row has no
    // number, so the rate stays at 1.0, while the empty userName is a real value.
    void rowsFillTheirColumn()
    {
        AppStoreFixture f(false);
        addRow(f.context.get(), QStringLiteral("playbackRate"), QString()); // empty number column
        addRow(f.context.get(), QStringLiteral("userName"), QLatin1String(""));
        addRow(f.context.get(), QStringLiteral("bloomStrength"), QString(), 0.4);
        addRow(f.context.get(), QStringLiteral("showSecondaryBloom"), QString(), {}, false);
        addRow(f.context.get(), QStringLiteral("Accenthex"), QStringLiteral("#000000")); // no such key
        reload(f);
        AppSettings expected;
        expected.userName = QLatin1String("");
        expected.bloomStrength = 0.4;
        expected.showSecondaryBloom = false;
        QCOMPARE(f.store->settings(), expected);
        QCOMPARE(f.player->playbackRate(), 1.0);

        // The save writes all 23 rows and leaves a foreign row as it was.
        f.store->saveSettings(f.store->settings());
        // The four known rows are updated in place and the other 19 keys get new ones, which makes
        // 23, plus the foreign row.
        QCOMPARE(f.context->fetch<AppSettingsRecord>().size(), 24);
        QCOMPARE(row(f.context.get(), QStringLiteral("Accenthex"))->stringValue(), QStringLiteral("#000000"));
    }

    void failedReadOfTheRowsChangesNothing()
    {
        AppStoreFixture f(false);
        addRow(f.context.get(), QStringLiteral("userName"), QStringLiteral("Ada"));
        addRow(f.context.get(), QStringLiteral("playbackRate"), QString(), 1.5);
        f.secrets.entries.insert(QStringLiteral("openaiKey"), QStringLiteral("sk-1"));

        // A load waiting for the keyring when a later read fails still completes.
        QSignalSpy loaded(f.store.get(), &AppStore::settingsLoaded);
        // The rows are read inside this call, before the table is renamed. The keyring's answers
        // are still pending when loadSettings() below fails, and they must complete the first load
        // with Ada, 1.5 and sk-1.
        f.store->attach(f.context.get());
        breakSettingsTable(f.storePath);
        f.store->loadSettings();
        QVERIFY(loaded.wait(10000));
        const AppSettings live = f.store->settings();
        QCOMPARE(live.userName, QStringLiteral("Ada"));
        QCOMPARE(live.openaiKey, QStringLiteral("sk-1"));
        QCOMPARE(f.player->playbackRate(), 1.5);

        // Differs from the stored 1.5, so a failed load that still applied settings to the player
        // would set it back and be noticed.
        f.player->setPlaybackRateValue(2.0); // the dock's own change since
        QSignalSpy changed(f.store.get(), &AppStore::settingsChanged);
        QSignalSpy saved(f.context.get(), &ModelContext::saved);
        f.store->attach(f.context.get());
        // Waits a short while for a signal that must not come: a load whose rows cannot be read
        // does not report settingsLoaded. The count below stays at the one from the first load.
        QVERIFY(!loaded.wait(200));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(f.store->settings(), live);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(f.player->playbackRate(), 2.0);
        QVERIFY(f.store->toasts().isEmpty());
    }

    // An empty `whisper` or `gemini` means that no row is added, so that field loads as its
    // default. `saves` counts the context saves the load may cause, one for each value replaced.
    void migrations_data()
    {
        QTest::addColumn<QString>("whisper");
        QTest::addColumn<QString>("gemini");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("expectedGemini");

        QTest::newRow("on-device model id") << "openai_whisper-large-v3-turbo"
                                            << "" << 1 << "gemini-3.1-flash-lite-preview";
        QTest::newRow("gemini preview") << ""
                                        << "gemini-3.1-flash-preview" << 1 << "gemini-3.1-flash-lite-preview";
        QTest::newRow("gemini flash") << ""
                                      << "gemini-3.1-flash" << 1 << "gemini-3.1-flash-lite-preview";
        // Both values are outdated, and each replacement is saved by itself, hence 2.
        QTest::newRow("both") << "openai_whisper-large-v3-turbo"
                              << "gemini-3.1-flash" << 2 << "gemini-3.1-flash-lite-preview";
        // This id begins with "gemini-3.1-flash", so the replacement has to match whole ids; a
        // prefix match would change it too.
        QTest::newRow("flash lite stays") << ""
                                          << "gemini-3.1-flash-lite" << 0 << "gemini-3.1-flash-lite";
    }

    void migrations()
    {
        QFETCH(QString, whisper);
        QFETCH(QString, gemini);
        QFETCH(int, saves);
        QFETCH(QString, expectedGemini);
        AppStoreFixture f(false);
        if (!whisper.isEmpty())
            addRow(f.context.get(), QStringLiteral("localWhisperModel"), whisper);
        if (!gemini.isEmpty())
            addRow(f.context.get(), QStringLiteral("geminiModel"), gemini);
        // Created after the rows are added, because addRow() saves as well.
        QSignalSpy saved(f.context.get(), &ModelContext::saved);
        reload(f);
        QCOMPARE(saved.count(), saves);
        QCOMPARE(f.store->settings().localWhisperModel, QStringLiteral("openai_whisper-large-v3-v20240930_turbo"));
        QCOMPARE(f.store->settings().geminiModel, expectedGemini);
        // A replacement saves the full set, so the one or two rows added above become 23. With no
        // replacement the table is left as it was.
        if (saves > 0) {
            QCOMPARE(f.context->fetch<AppSettingsRecord>().size(), 23);
            QCOMPARE(row(f.context.get(), QStringLiteral("geminiModel"))->stringValue(), expectedGemini);
            QCOMPARE(row(f.context.get(), QStringLiteral("localWhisperModel"))->stringValue(),
                QStringLiteral("openai_whisper-large-v3-v20240930_turbo"));
        }
    }

    // A provider key found as plain text in its row is used, copied to the secret store and then
    // blanked in the row.
    void leftoverKeyMovesToTheSecretStore()
    {
        AppStoreFixture f(false);
        addRow(f.context.get(), QStringLiteral("openaiKey"), QStringLiteral("sk-left"));
        f.secrets.entries.insert(QStringLiteral("geminiKey"), QStringLiteral("g-1"));
        reload(f);
        QCOMPARE(f.store->settings().openaiKey, QStringLiteral("sk-left"));
        QCOMPARE(f.store->settings().geminiKey, QStringLiteral("g-1"));
        QVERIFY(f.store->settings().anthropicKey.isNull());
        QCOMPARE(f.secrets.entries.value(QStringLiteral("openaiKey")), QStringLiteral("sk-left"));
        // Reading through a new store and context shows that the blanked row reached the database
        // and that the key now comes from the secret store.
        f.reopen();
        QSignalSpy loaded(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(loaded.wait(10000));
        // The row itself remains, with a null text.
        QVERIFY(row(f.context.get(), QStringLiteral("openaiKey"))->stringValue().isNull());
        QCOMPARE(f.store->settings().openaiKey, QStringLiteral("sk-left"));
    }

    // The row's text is the sole copy of the key when the secret store refuses it. It must
    // therefore stay in the row and in use, and one toast reports the failure.
    void leftoverKeyStaysWhenTheSecretStoreFails()
    {
        AppStoreFixture f(false);
        addRow(f.context.get(), QStringLiteral("anthropicKey"), QStringLiteral("ak-left"));
        f.secrets.failing.insert(QStringLiteral("anthropicKey"));
        reload(f);
        QCOMPARE(f.store->settings().anthropicKey, QStringLiteral("ak-left"));
        QCOMPARE(row(f.context.get(), QStringLiteral("anthropicKey"))->stringValue(), QStringLiteral("ak-left"));
        QCOMPARE(f.store->toasts().size(), 1);
    }

    void saveWritesOneColumnPerRow()
    {
        AppStoreFixture f;
        QSignalSpy loaded(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(loaded.wait(10000));
        // Put in after the load, so the live customKey is still null. Saving a null key must
        // remove the entry even though the setting itself does not change.
        f.secrets.entries.insert(QStringLiteral("customKey"), QStringLiteral("old"));
        AppSettings s;
        s.userName = QStringLiteral("Ada");
        s.openaiKey = QStringLiteral("sk-1");
        s.playbackRate = 1.5;
        f.store->saveSettings(s);
        // The new values are live as soon as saveSettings() returns, before the secret store has
        // answered.
        QCOMPARE(f.store->settings(), s);
        QCOMPARE(f.context->fetch<AppSettingsRecord>().size(), 23);

        AppSettingsRecord *name = row(f.context.get(), QStringLiteral("userName"));
        QCOMPARE(name->stringValue(), QStringLiteral("Ada"));
        // Just the key's own column is filled; the other two stay null, as the opposite checks on
        // playbackRate show.
        QVERIFY(name->doubleValue().isNull() && name->boolValue().isNull());
        AppSettingsRecord *rate = row(f.context.get(), QStringLiteral("playbackRate"));
        QVERIFY(rate->stringValue().isNull());
        QCOMPARE(rate->doubleValue().toDouble(), 1.5);
        AppSettingsRecord *key = row(f.context.get(), QStringLiteral("openaiKey"));
        // A provider key has a row with three null columns, so its text does not end up in the
        // database.
        QVERIFY(key->stringValue().isNull() && key->doubleValue().isNull() && key->boolValue().isNull());

        // The secret store is written asynchronously, so these two checks retry while the event
        // loop runs.
        QTRY_COMPARE(f.secrets.entries.value(QStringLiteral("openaiKey")), QStringLiteral("sk-1"));
        QTRY_VERIFY(!f.secrets.entries.contains(QStringLiteral("customKey")));

        // An equal value notifies nobody and is written all the same.
        QSignalSpy changed(f.store.get(), &AppStore::settingsChanged);
        QSignalSpy saved(f.context.get(), &ModelContext::saved);
        // Changes the record behind the store's back. The live settings still equal `s`, so a save
        // that skipped equal values would leave "tampered" in the row.
        name->setStringValue(QStringLiteral("tampered"));
        f.store->saveSettings(s);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(row(f.context.get(), QStringLiteral("userName"))->stringValue(), QStringLiteral("Ada"));
    }

    void keyWhoseWriteFailsIsKeptForThisRunOnly()
    {
        AppStoreFixture f;
        QSignalSpy loaded(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(loaded.wait(10000));
        // Set after the load, so that the read succeeds and the write is what fails.
        f.secrets.failing.insert(QStringLiteral("geminiKey"));
        AppSettings s;
        s.geminiKey = QStringLiteral("g-secret");
        f.store->saveSettings(s);
        f.store->saveSettings(s); // the same failure is told once
        QTRY_COMPARE(f.store->toasts().size(), 1);
        // The toast names the provider but must not show the key itself.
        QVERIFY(f.store->toasts()[0].message.contains(QStringLiteral("Gemini")));
        QVERIFY(!f.store->toasts()[0].message.contains(QStringLiteral("g-secret")));
        QCOMPARE(f.store->settings().geminiKey, QStringLiteral("g-secret"));
        // A failed write must not fall back to storing the key as plain text in a row.
        for (AppSettingsRecord *r : f.context->fetch<AppSettingsRecord>())
            QVERIFY(r->stringValue() != QStringLiteral("g-secret"));

        // With the store working again, a null key after the reopen means that it was not saved
        // anywhere, rather than that it could not be read.
        f.secrets.failing.clear();
        f.reopen();
        QSignalSpy reloaded(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(reloaded.wait(10000));
        QVERIFY(f.store->settings().geminiKey.isNull());
    }

    // A key that could not be read is null in the live settings, just like one that was never set.
    // Saving such settings must not be taken as a wish to remove the entry.
    void unreadableKeyIsNotDeletedBySaving()
    {
        AppStoreFixture f(false);
        f.secrets.entries.insert(QStringLiteral("openaiKey"), QStringLiteral("sk-kept"));
        f.secrets.failing.insert(QStringLiteral("openaiKey"));
        reload(f);
        QVERIFY(f.store->settings().openaiKey.isNull());
        QCOMPARE(f.store->toasts().size(), 1);

        // The keyring answers again; a save of other settings leaves the entry alone.
        f.secrets.failing.clear();
        AppSettings s = f.store->settings();
        s.userName = QStringLiteral("Ada");
        f.store->saveSettings(s);
        // Gives a queued removal the chance to run, so that the check below would see it.
        QCoreApplication::processEvents();
        QCOMPARE(f.secrets.entries.value(QStringLiteral("openaiKey")), QStringLiteral("sk-kept"));
        reload(f);
        QCOMPARE(f.store->settings().openaiKey, QStringLiteral("sk-kept"));
    }

    // The same course is run with the fake store and with the system keyring, whose answers come
    // over the session bus.
    void saveDuringTheKeyringReadSupersedesIt_data()
    {
        QTest::addColumn<bool>("realKeyring");
        QTest::newRow("fake secret store") << false;
        QTest::newRow("keyring") << true;
    }

    void saveDuringTheKeyringReadSupersedesIt()
    {
        QFETCH(bool, realKeyring);
        // Without a session bus just the keyring row is skipped; the fake one still runs.
        if (realKeyring && qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a session bus with a keyring: run through scripts/test");
        // An earlier run left a user name in its row and an OpenAI key in the secret store.
        AppStoreFixture f(false, realKeyring ? SecretStore::system() : nullptr);
        // Removes both entries on any way out, including a failed check, so that nothing stays in
        // the real keyring. Declared after the fixture, it runs while the secret store is still
        // there.
        const auto forget = qScopeGuard([&f] {
            for (const QString &name : { QStringLiteral("openaiKey"), QStringLiteral("anthropicKey") })
                put(f.secretStore, name, QString());
        });
        put(f.secretStore, QStringLiteral("openaiKey"), QStringLiteral("sk-stored"));
        // Clears what an earlier run may have left, so that ak-typed can come only from the save
        // below.
        put(f.secretStore, QStringLiteral("anthropicKey"), QString());
        addRow(f.context.get(), QStringLiteral("userName"), QStringLiteral("Ada"));

        // Right after start the settings screen still shows the defaults; the user types a key at once.
        QSignalSpy loaded(f.store.get(), &AppStore::settingsLoaded);
        // The event loop does not run between this call and saveSettings() below, so the save
        // comes while the answers are still due.
        f.store->attach(f.context.get());
        AppSettings typed = f.store->settings();
        QVERIFY(typed.openaiKey.isNull());
        typed.anthropicKey = QStringLiteral("ak-typed");
        typed.accentHex = QStringLiteral("#123456");
        std::optional<SettingsSaveOutcome> outcome;
        // Just the fields that differ from the live settings count as typed. openaiKey is null in
        // `typed` as well as live, so it is untouched and must end as sk-stored instead of being
        // removed.
        f.store->saveSettings(typed, [&outcome](const SettingsSaveOutcome &o) { outcome = o; });
        // The load still reports its end even though a save came in between.
        QVERIFY(loaded.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
        QVERIFY(outcome->ok());

        // The typed fields stand, and what the user did not touch is what was stored.
        const auto check = [&f] {
            // QCOMPARE returns from the lambda alone on failure, which is why the caller asks
            // currentTestFailed() before going on.
            const AppSettings live = f.store->settings();
            QCOMPARE(live.anthropicKey, QStringLiteral("ak-typed"));
            QCOMPARE(live.accentHex, QStringLiteral("#123456"));
            QCOMPARE(live.userName, QStringLiteral("Ada"));
            QCOMPARE(live.openaiKey, QStringLiteral("sk-stored"));
            QCOMPARE(stored(f.secretStore, QStringLiteral("openaiKey")), QStringLiteral("sk-stored"));
            QCOMPARE(stored(f.secretStore, QStringLiteral("anthropicKey")), QStringLiteral("ak-typed"));
        };
        check();
        if (QTest::currentTestFailed())
            return;
        // The same checks on a new store show that the merged result was written and not just held
        // in memory.
        f.reopen();
        QSignalSpy reloaded(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(reloaded.wait(10000));
        check();
    }

    void roundTripThroughTheKeyring()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("needs a session bus with a keyring: run through scripts/test");
        AppStoreFixture f(true, SecretStore::system());
        QSignalSpy loaded(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(loaded.wait(10000));
        // Starts from the loaded settings and sets openaiKey to null, so an entry left in the
        // keyring by something else is removed.
        AppSettings s = f.store->settings();
        s.anthropicKey = QStringLiteral("ak-keyring");
        s.openaiKey = QString();
        f.store->saveSettings(s);

        // Nothing waits for the keyring write before this, yet the reopened store must read the
        // new key.
        f.reopen();
        QSignalSpy reloaded(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(reloaded.wait(10000));
        QCOMPARE(f.store->settings().anthropicKey, QStringLiteral("ak-keyring"));
        QVERIFY(f.store->settings().openaiKey.isNull());
        // The key came back from the keyring, as its row holds no text.
        QVERIFY(row(f.context.get(), QStringLiteral("anthropicKey"))->stringValue().isNull());

        // A null key deletes the keyring entry. The reopen confirms it, and the test leaves this
        // entry cleared behind it.
        s.anthropicKey = QString();
        f.store->saveSettings(s);
        f.reopen();
        QSignalSpy cleared(f.store.get(), &AppStore::settingsLoaded);
        QVERIFY(cleared.wait(10000));
        QVERIFY(f.store->settings().anthropicKey.isNull());
    }
};

TUVO_TEST_MAIN(TestAppStoreSettings)
#include "tst_appstoresettings.moc"
