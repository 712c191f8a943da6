#pragma once

#include "Models/AppSettings.h"
#include "Stores/SettingsSaveOutcome.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AIClient;
class AppStore;
Q_MOC_INCLUDE("Stores/AppStore.h")

// The settings page's own copy of every setting, saved whole 600 ms after the last edit (on the
// store's clock), and at once when the store leaves the settings destination, the page goes, the window
// closes or the program quits.
//
// The copy is taken from the store once, when `store` is set; that is not an edit. Settings changed
// elsewhere meanwhile (the rate chosen in the player, a model picked on the episode page) are taken
// into every field the page has not edited, so a save never reverts them. An emptied provider key is
// no key. The save reports which part failed: the settings rows or the secret store.
//
// The connection test sends one tiny request with the draft as it stands, saved or not. A new test,
// or an edit of anything the test sends (provider, key, model, base address), drops the outcome of
// the test before, and a test dropped while running never reports. Main thread only.
class SettingsDraft : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(AppStore *store READ store WRITE setStore NOTIFY storeChanged FINAL)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    Q_PROPERTY(SaveStatus saveStatus READ saveStatus NOTIFY saveStatusChanged FINAL)
    // After a failed save: whether the rows failed, and the providers whose key the secret store refused.
    Q_PROPERTY(bool rowsUnsaved READ rowsUnsaved NOTIFY saveStatusChanged FINAL)
    Q_PROPERTY(QStringList unstoredKeys READ unstoredKeys NOTIFY saveStatusChanged FINAL)
    Q_PROPERTY(TestStatus testStatus READ testStatus NOTIFY testChanged FINAL)
    // The reply trimmed of white space and the round trip, after a test that succeeded.
    Q_PROPERTY(QString testReply READ testReply NOTIFY testChanged FINAL)
    Q_PROPERTY(qint64 testMilliseconds READ testMilliseconds NOTIFY testChanged FINAL)
    // The error's message, after a test that failed.
    Q_PROPERTY(QString testError READ testError NOTIFY testChanged FINAL)
    // The start of the reply as the outcome quotes it: "· “" its first 40 characters, "…" when it has
    // more, "”"; empty for an empty reply.
    Q_PROPERTY(QString testQuote READ testQuote NOTIFY testChanged FINAL)
    // The AI providers in the order the page offers them, each {value: the stored name, label}.
    Q_PROPERTY(QVariantList providers READ providers CONSTANT FINAL)
    // The stored name of the provider the draft's setting runs: "anthropic" for a name that is none of them.
    Q_PROPERTY(QString provider READ provider NOTIFY settingsChanged FINAL)

public:
    enum class SaveStatus { Idle, Pending, Saving, Saved, Failed };
    Q_ENUM(SaveStatus)
    enum class TestStatus { Idle, Running, Succeeded, Failed };
    Q_ENUM(TestStatus)

    static constexpr qint64 saveDelayMs = 600;
    static constexpr qint64 savedShownMs = 1500;
    static constexpr qsizetype quotedCharacters = 40;

    explicit SettingsDraft(QObject *parent = nullptr);
    // Saves an edit still waiting.
    ~SettingsDraft() override;

    AppStore *store() const { return m_store; }
    void setStore(AppStore *store);
    AppSettings settings() const { return m_settings; }
    // An edit: schedules the save unless the value is the draft's already.
    void setSettings(const AppSettings &settings);

    SaveStatus saveStatus() const { return m_saveStatus; }
    bool rowsUnsaved() const { return !m_lastOutcome.rowsSaved; }
    QStringList unstoredKeys() const { return m_lastOutcome.unstoredKeys; }
    TestStatus testStatus() const { return m_testStatus; }
    QString testReply() const { return m_testReply; }
    qint64 testMilliseconds() const { return m_testMilliseconds; }
    QString testError() const { return m_testError; }
    QString testQuote() const;
    static QVariantList providers();
    QString provider() const;
    // The label of the provider with this stored name ("OpenAI").
    Q_INVOKABLE static QString providerLabel(const QString &provider);

    // Saves a waiting edit now; nothing when no edit waits.
    Q_INVOKABLE void flush();
    Q_INVOKABLE void testConnection();

    // What to tell the user about a key as typed: empty when it can be sent, else why it cannot
    // (`providerLabel` names the provider, "OpenAI").
    Q_INVOKABLE static QString keyProblem(const QString &key, const QString &providerLabel);

Q_SIGNALS:
    void storeChanged();
    void settingsChanged();
    void saveStatusChanged();
    void testChanged();

private:
    void takeLiveSettings();
    void replace(const AppSettings &settings);
    void scheduleSave();
    void save();
    void finishSave(const SettingsSaveOutcome &outcome);
    void setSaveStatus(SaveStatus status);
    void cancelTimer();
    void dropTest();
    void setTest(TestStatus status, const QString &reply = {}, qint64 ms = 0, const QString &error = {});

    QPointer<AppStore> m_store;
    AIClient *m_ai;
    AppSettings m_settings;
    // The live settings the draft was last brought level with.
    AppSettings m_base;
    SaveStatus m_saveStatus = SaveStatus::Idle;
    SettingsSaveOutcome m_lastOutcome;
    // Counts edits, so that the answer of a save overtaken by a later edit is not shown.
    int m_edit = 0;
    int m_timer = 0;
    TestStatus m_testStatus = TestStatus::Idle;
    QString m_testReply;
    qint64 m_testMilliseconds = 0;
    QString m_testError;
};
