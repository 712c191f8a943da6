#pragma once

#include "Models/AppSettings.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <memory>

class ModelContext;
class SecretStore;
class ToastCenter;

// The live settings and their load and save: one settings row per key in the object store, the four
// provider keys in the secret store. Both do nothing while `context` is none. Main thread only.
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
    // Makes the value live at once and writes all rows and provider keys.
    void save(const AppSettings &settings);

Q_SIGNALS:
    void settingsChanged();
    void loaded();

private:
    struct PendingLoad;

    void finishLoad(const std::shared_ptr<PendingLoad> &load);
    void storeProviderKeys(const AppSettings &settings);
    void reportUnstoredKey(int key, const QString &value);

    const QPointer<ModelContext> &m_context;
    SecretStore *m_secrets;
    ToastCenter *m_toasts;
    AppSettings m_settings;

    int m_loadGeneration = 0;
    // Provider keys whose secret-store write failed, by value already reported, so a repeated save of the
    // same key does not toast again.
    QHash<int, QString> m_reportedUnstoredKeys;
    // Provider keys whose secret-store entry could not be read at the last load.
    QSet<int> m_unreadableKeys;
};
