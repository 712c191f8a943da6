/*
 * Holds an editable copy of the store's settings and saves it after a delay. An edit replaces the
 * copy, raises the edit number and restarts the timer; the timer or flush() then hands the copy to
 * the store, and the outcome sets the status shown. Changes made elsewhere are merged in against
 * m_base, the settings the draft last took from or gave to the store. A connection test runs on
 * the draft itself, and its result is dropped once an edit touches what was tested.
 */
#include "Screens/Settings/SettingsDraft.h"

#include "AI/AIClient.h"
#include "AI/AIClientConfig.h"
#include "Platform/Clock.h"
#include "Stores/AppStore.h"
#include "Text/Graphemes.h"
#include "Text/ProviderKey.h"

#include <QCoreApplication>

namespace {

// A key field left empty means no key.
AppSettings withoutEmptyKeys(AppSettings settings)
{
    for (QString *key : { &settings.openaiKey, &settings.anthropicKey, &settings.geminiKey, &settings.customKey })
        if (key->isEmpty())
            *key = QString();
    return settings;
}

// Whether a test made with `a` says anything about `b`: the same provider, key, model and base address.
bool sameTest(const AppSettings &a, const AppSettings &b)
{
    // Checked apart from the resolved configurations, so a changed choice counts even if both
    // resolve to the same provider.
    if (a.summaryProvider != b.summaryProvider)
        return false;
    const AIClientConfig x = AIClientConfig::fromSettings(a);
    const AIClientConfig y = AIClientConfig::fromSettings(b);
    return x.provider == y.provider && x.apiKey == y.apiKey && x.model == y.model && x.baseURL == y.baseURL;
}

} // namespace

SettingsDraft::SettingsDraft(QObject *parent) : QObject(parent), m_ai(new AIClient(this))
{
    connect(m_ai, &AIClient::connectionTested, this,
        [this](const QString &reply, qint64 ms) { setTest(TestStatus::Succeeded, reply, ms); });
    connect(
        m_ai, &AIClient::failed, this, [this](const QString &message) { setTest(TestStatus::Failed, {}, 0, message); });
    // Also when the program ends without closing the window first.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SettingsDraft::flush);
}

SettingsDraft::~SettingsDraft()
{
    // The flush comes first because an outcome delivered during it can start the timer for the
    // saved notice, which the next call then cancels.
    flush();
    cancelTimer();
}

void SettingsDraft::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &AppStore::settingsChanged, this, &SettingsDraft::takeLiveSettings);
        connect(m_store, &AppStore::settingsFlushRequested, this, &SettingsDraft::flush);
        // The page goes once another destination is current, before its transition ends and it is deleted.
        connect(m_store, &AppStore::viewChanged, this, [this] {
            if (m_store->view().kind != AppView::Settings)
                flush();
        });
        // Draft and base start out equal, so the first merge finds no local edits.
        m_base = m_store->settings();
        replace(m_base);
    }
    Q_EMIT storeChanged();
}

void SettingsDraft::takeLiveSettings()
{
    const AppSettings live = m_store->settings();
    // The merge needs the old base, so m_base may move to the live settings only afterwards.
    const AppSettings next = AppSettings::rebased(m_settings, m_base, live);
    m_base = live;
    replace(next);
}

void SettingsDraft::replace(const AppSettings &settings)
{
    if (settings == m_settings)
        return;
    // Must be worked out before m_settings is overwritten, as it compares the old draft with the
    // new one.
    const bool testStands = sameTest(m_settings, settings);
    m_settings = settings;
    Q_EMIT settingsChanged();
    if (!testStands)
        dropTest();
}

void SettingsDraft::setSettings(const AppSettings &settings)
{
    const AppSettings next = withoutEmptyKeys(settings);
    if (next == m_settings)
        return;
    replace(next);
    // Marks outcomes of earlier saves as outdated: if edit 5 is made while the save of edit 4 is
    // running, that save's outcome is ignored and the status stays with edit 5.
    ++m_edit;
    scheduleSave();
}

void SettingsDraft::scheduleSave()
{
    // Each edit restarts the delay. The saved notice uses the same timer, so this also keeps it
    // from turning a pending status to idle.
    cancelTimer();
    if (!m_store)
        return;
    setSaveStatus(SaveStatus::Pending);
    m_timer = m_store->clock()->schedule(saveDelayMs, this, [this] {
        m_timer = 0;
        save();
    });
}

void SettingsDraft::flush()
{
    // Only a pending draft has something unsaved, so the view change, the quit signal and the
    // destructor can all call this and the draft is saved once.
    if (m_saveStatus != SaveStatus::Pending)
        return;
    cancelTimer();
    save();
}

void SettingsDraft::save()
{
    if (!m_store)
        return;
    setSaveStatus(SaveStatus::Saving);
    // What the store publishes is the draft itself, so its change signal finds nothing to take in.
    m_base = m_settings;
    m_store->saveSettings(
        m_settings, [self = QPointer<SettingsDraft>(this), edit = m_edit](const SettingsSaveOutcome &outcome) {
            // The guarded pointer drops an outcome that arrives after the draft is gone.
            if (self && self->m_edit == edit)
                self->finishSave(outcome);
        });
}

void SettingsDraft::finishSave(const SettingsSaveOutcome &outcome)
{
    // Stored before the status changes, because setSaveStatus() keeps the outcome for Failed alone
    // and listeners read it on the signal.
    m_lastOutcome = outcome;
    if (!outcome.ok()) {
        setSaveStatus(SaveStatus::Failed);
        return;
    }
    setSaveStatus(SaveStatus::Saved);
    m_timer = m_store->clock()->schedule(savedShownMs, this, [this] {
        m_timer = 0;
        setSaveStatus(SaveStatus::Idle);
    });
}

void SettingsDraft::setSaveStatus(SaveStatus status)
{
    if (status != SaveStatus::Failed)
        m_lastOutcome = {};
    // A repeated failure is still announced, since its outcome may differ from the last one.
    if (m_saveStatus == status && status != SaveStatus::Failed)
        return;
    m_saveStatus = status;
    Q_EMIT saveStatusChanged();
}

void SettingsDraft::cancelTimer()
{
    if (m_timer && m_store)
        m_store->clock()->cancel(m_timer);
    m_timer = 0;
}

void SettingsDraft::testConnection()
{
    m_ai->setSettings(m_settings);
    // Set before the test starts, so that an answer arriving at once is not overwritten by
    // Running.
    setTest(TestStatus::Running);
    m_ai->testConnection();
}

void SettingsDraft::dropTest()
{
    m_ai->cancel();
    setTest(TestStatus::Idle);
}

void SettingsDraft::setTest(TestStatus status, const QString &reply, qint64 ms, const QString &error)
{
    // Only a repeated Idle is silent; a second success or failure can carry another reply, time or
    // message.
    if (status == m_testStatus && status == TestStatus::Idle)
        return;
    m_testStatus = status;
    m_testReply = reply;
    m_testMilliseconds = ms;
    m_testError = error;
    Q_EMIT testChanged();
}

QString SettingsDraft::testQuote() const
{
    if (m_testReply.isEmpty())
        return {};
    // Cut by whole graphemes, so an accented letter or emoji is not split; the ellipsis appears
    // only when something was left out.
    const QString start = Graphemes::prefix(m_testReply, quotedCharacters);
    const bool cut = start.size() < m_testReply.size();
    return QStringLiteral("· “") + start + (cut ? QStringLiteral("…”") : QStringLiteral("”"));
}

QVariantList SettingsDraft::providers()
{
    QVariantList list;
    for (AIProvider provider : AIProviders::all())
        list.append(QVariantMap { { QStringLiteral("value"), AIProviders::rawValue(provider) },
            { QStringLiteral("label"), AIProviders::label(provider) } });
    return list;
}

QString SettingsDraft::provider() const
{
    // Read from the resolved configuration, so the page shows the provider that requests would
    // use.
    return AIProviders::rawValue(AIClientConfig::fromSettings(m_settings).provider);
}

QString SettingsDraft::providerLabel(const QString &provider)
{
    // A value that matches no provider gets the Anthropic label.
    return AIProviders::label(AIProviders::fromRawValue(provider).value_or(AIProvider::Anthropic));
}

QString SettingsDraft::keyProblem(const QString &key, const QString &providerLabel)
{
    return ProviderKey::hasControlCharacter(key) ? ProviderKey::invalidMessage(providerLabel) : QString();
}
