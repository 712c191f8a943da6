#pragma once

#include "Models/AppSettings.h"
#include "Stores/SettingsSaveOutcome.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class ModelContext;
class SecretStore;
class ToastCenter;

// The live settings and their load and save: one settings row per key in the object store, the four
// provider keys in the secret store. Both do nothing while `context` is none (a save then reports its
// rows unsaved). Main thread only.
class SettingsStore final : public QObject
{
    Q_OBJECT

public:
    // `context` is the owner's handle, read at every call.
    SettingsStore(
        const QPointer<ModelContext> &context, SecretStore *secrets, ToastCenter *toasts, QObject *parent = nullptr);

    AppSettings settings() const { return m_settings; }
    // Only stores the value; saves nothing.
    void setSettings(const AppSettings &settings);

    // Replaces the live settings with what the stores hold, once the secret store has answered (then
    // `loaded`). A failed read of the rows changes nothing and loads nothing.
    void load();
    // Makes the value live at once and writes all rows and provider keys; `done` hears what the save
    // reached once the secret store has answered for every key. During a load the fields the value
    // changes (against the live settings) supersede what the load reads; the rest come from the load.
    void save(const AppSettings &settings, std::function<void(const SettingsSaveOutcome &)> done = {});

    // Secret-store writes of earlier saves still waiting for their answer.
    bool keyWritesPending() const { return m_keyWritesInFlight > 0; }
    // Asks every open settings draft to save its pending edits now (the window is closing).
    void flushEdits() { Q_EMIT flushRequested(); }

Q_SIGNALS:
    void settingsChanged();
    void loaded();
    void flushRequested();
    // The last pending secret-store write has answered.
    void keyWritesSettled();

private:
    struct PendingLoad;

    void finishLoad(const std::shared_ptr<PendingLoad> &load);
    struct PendingSave;
    void storeProviderKeys(const AppSettings &settings, const std::shared_ptr<PendingSave> &save);
    void keyAnswered(const std::shared_ptr<PendingSave> &save);
    void reportUnstoredKey(int key, const QString &value);

    const QPointer<ModelContext> &m_context;
    SecretStore *m_secrets;
    ToastCenter *m_toasts;
    AppSettings m_settings;

    // The load waiting for the secret store; a newer load replaces it, a save merges into it.
    std::shared_ptr<PendingLoad> m_pendingLoad;
    // Provider keys whose secret-store write failed, by value already reported, so a repeated save of the
    // same key does not toast again.
    QHash<int, QString> m_reportedUnstoredKeys;
    // Provider keys whose secret-store entry could not be read at the last load.
    QSet<int> m_unreadableKeys;
    int m_keyWritesInFlight = 0;
};
