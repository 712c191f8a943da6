#include "Stores/SettingsStore.h"

#include "Models/AppSettingsRecord.h"
#include "Platform/SecretStore.h"
#include "Storage/ModelContext.h"
#include "Stores/ToastCenter.h"

namespace {

const QList<SettingsKey::Key> kProviderKeys
    = { SettingsKey::openaiKey, SettingsKey::anthropicKey, SettingsKey::geminiKey, SettingsKey::customKey };

QString providerName(SettingsKey::Key key)
{
    switch (key) {
    case SettingsKey::openaiKey:
        return QStringLiteral("OpenAI");
    case SettingsKey::anthropicKey:
        return QStringLiteral("Anthropic");
    case SettingsKey::geminiKey:
        return QStringLiteral("Gemini");
    default:
        return SettingsStore::tr("custom provider");
    }
}

QVariant columnValue(const AppSettingsRecord *row, SettingsKey::Column column)
{
    switch (column) {
    case SettingsKey::Column::Text:
        return row->stringValue().isNull() ? QVariant() : QVariant(row->stringValue());
    case SettingsKey::Column::Number:
        return row->doubleValue();
    case SettingsKey::Column::Flag:
        return row->boolValue();
    case SettingsKey::Column::None:
        break;
    }
    return {};
}

AppSettingsRecord *settingsRow(ModelContext *ctx, const QString &key)
{
    const QList<AppSettingsRecord *> rows
        = ctx->fetch<AppSettingsRecord>({ QStringLiteral("key = ?"), { key }, {}, 1 });
    return rows.isEmpty() ? nullptr : rows.first();
}

} // namespace

struct SettingsStore::PendingSave
{
    SettingsSaveOutcome outcome;
    int outstanding = 0;
    std::function<void(const SettingsSaveOutcome &)> done;
};

struct SettingsStore::PendingLoad
{
    AppSettings working;
    int outstanding = 0;
    bool rowEmptied = false;
    bool readFailed = false;
    // Provider keys whose secret-store entry has not answered yet.
    QSet<SettingsKey::Key> reading;
    // Fields a save changed while the load ran: the saved value stands over what the load reads.
    QSet<SettingsKey::Key> saved;
};

SettingsStore::SettingsStore(
    const QPointer<ModelContext> &context, SecretStore *secrets, ToastCenter *toasts, QObject *parent)
    : QObject(parent), m_context(context), m_secrets(secrets), m_toasts(toasts)
{
}

void SettingsStore::setSettings(const AppSettings &settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

void SettingsStore::load()
{
    if (!m_context)
        return;
    bool read = false;
    const QList<AppSettingsRecord *> rows = m_context->fetch<AppSettingsRecord>({}, &read);
    // Defaults in place of rows that could not be read would overwrite the user's settings at the next
    // save. A load still waiting for the secret store is not superseded either.
    if (!read)
        return;
    auto load = std::make_shared<PendingLoad>();
    m_pendingLoad = load;

    QHash<SettingsKey::Key, QString> leftovers;
    for (AppSettingsRecord *row : rows) {
        const std::optional<SettingsKey::Key> key = SettingsKey::fromText(row->key());
        if (!key)
            continue;
        const SettingsKey::Column column = SettingsKey::column(*key);
        if (column == SettingsKey::Column::None) {
            if (!row->stringValue().isNull())
                leftovers.insert(*key, row->stringValue());
            continue;
        }
        load->working.setValue(*key, columnValue(row, column));
    }

    // The four provider keys come from the secret store; a key still found in its row moves there, and
    // its row is emptied only once the secret store holds it.
    load->outstanding = int(kProviderKeys.size());
    for (SettingsKey::Key key : kProviderKeys) {
        const QString name = SettingsKey::toText(key);
        if (leftovers.contains(key)) {
            const QString text = leftovers.value(key);
            load->working.setValue(key, text);
            m_secrets->write(name, text, this, [this, load, key, name, text](SecretStore::Status status) {
                if (status == SecretStore::Status::Ok) {
                    AppSettingsRecord *row = m_context ? settingsRow(m_context, name) : nullptr;
                    if (row && row->stringValue() == text) {
                        row->setStringValue(QString());
                        load->rowEmptied = true;
                    }
                } else {
                    reportUnstoredKey(key, text);
                }
                finishLoad(load);
            });
        } else {
            load->reading.insert(key);
            m_secrets->read(name, this, [this, load, key](SecretStore::Status status, const QString &value) {
                load->reading.remove(key);
                if (load->saved.contains(key))
                    return finishLoad(load);
                // No entry, or one that cannot be read, leaves the key at none.
                if (status == SecretStore::Status::Ok)
                    load->working.setValue(key, value);
                if (status == SecretStore::Status::Failed) {
                    m_unreadableKeys.insert(key);
                    load->readFailed = true;
                } else {
                    m_unreadableKeys.remove(key);
                }
                finishLoad(load);
            });
        }
    }
}

void SettingsStore::finishLoad(const std::shared_ptr<PendingLoad> &load)
{
    if (--load->outstanding > 0)
        return;
    // A newer load (a second window's attach) supersedes this one.
    if (load != m_pendingLoad || !m_context)
        return;
    m_pendingLoad.reset();
    if (load->rowEmptied)
        m_context->save();
    if (load->readFailed)
        m_toasts->toast(tr("Couldn't read the provider keys from the keyring."));

    AppSettings &working = load->working;
    if (working.localWhisperModel == u"openai_whisper-large-v3-turbo") {
        working.localWhisperModel = LocalWhisperModels::id(LocalWhisperModel::Highest);
        save(working);
    }
    if (working.geminiModel == u"gemini-3.1-flash" || working.geminiModel == u"gemini-3.1-flash-preview") {
        working.geminiModel = QStringLiteral("gemini-3.1-flash-lite-preview");
        save(working);
    }
    setSettings(working);
    Q_EMIT loaded();
}

void SettingsStore::save(const AppSettings &settings, std::function<void(const SettingsSaveOutcome &)> done)
{
    if (!m_context) {
        if (done)
            done({ false, {} });
        return;
    }
    AppSettings value = settings;
    if (m_pendingLoad) {
        // The caller began from what was live before the load: the fields it changed are its own and
        // stand over what the load still reads; the others are what the stores hold, not what it began
        // from, so neither the user's edit nor the stored settings are lost.
        PendingLoad &load = *m_pendingLoad;
        for (SettingsKey::Key key : SettingsKey::allCases())
            if (!AppSettings::sameField(settings, m_settings, key))
                load.saved.insert(key);
        value = AppSettings::rebased(settings, m_settings, load.working);
        load.working = value;
    }
    setSettings(value);
    auto pending = std::make_shared<PendingSave>();
    pending->done = std::move(done);
    // Held until the rows are written, so keys that answer at once cannot finish the save before them.
    pending->outstanding = 1;
    storeProviderKeys(value, pending);

    QHash<QString, AppSettingsRecord *> rows;
    for (AppSettingsRecord *row : m_context->fetch<AppSettingsRecord>())
        rows.insert(row->key(), row);
    for (SettingsKey::Key key : SettingsKey::allCases()) {
        const QString name = SettingsKey::toText(key);
        const SettingsKey::Column column = SettingsKey::column(key);
        const QVariant field = value.value(key);
        // Provider keys never reach a row: their rows stay empty.
        const QString text = column == SettingsKey::Column::Text ? field.toString() : QString();
        const QVariant number = column == SettingsKey::Column::Number ? field : QVariant();
        const QVariant flag = column == SettingsKey::Column::Flag ? field : QVariant();
        AppSettingsRecord *row = rows.value(name);
        if (!row) {
            row = new AppSettingsRecord(name, text, number, flag);
            // A refused insert is not part of the transaction, so only its own answer tells of it.
            if (!m_context->insert(row))
                pending->outcome.rowsSaved = false;
            continue;
        }
        row->setStringValue(text);
        row->setDoubleValue(number);
        row->setBoolValue(flag);
    }
    if (!m_context->save())
        pending->outcome.rowsSaved = false;
    keyAnswered(pending);
}

void SettingsStore::keyAnswered(const std::shared_ptr<PendingSave> &save)
{
    if (--save->outstanding > 0)
        return;
    if (save->done)
        save->done(save->outcome);
}

void SettingsStore::storeProviderKeys(const AppSettings &settings, const std::shared_ptr<PendingSave> &save)
{
    for (SettingsKey::Key key : kProviderKeys) {
        const QString name = SettingsKey::toText(key);
        const QString value = settings.value(key).toString();
        // An entry that could not be read at load, or that the running load has not read yet, may still
        // hold the user's key: a save of settings it never reached must not delete it.
        const bool unread = m_unreadableKeys.contains(key)
            || (m_pendingLoad && m_pendingLoad->reading.contains(key) && !m_pendingLoad->saved.contains(key));
        if (value.isNull() && unread)
            continue;
        ++save->outstanding;
        ++m_keyWritesInFlight;
        auto answered = [this, save, key, value](SecretStore::Status status) {
            if (status != SecretStore::Status::Ok)
                save->outcome.unstoredKeys.append(providerName(key));
            // A failed delete keeps no key for this run, so only the outcome tells of it.
            if (!value.isNull() && status == SecretStore::Status::Ok)
                m_reportedUnstoredKeys.remove(key);
            else if (!value.isNull())
                reportUnstoredKey(key, value);
            keyAnswered(save);
            if (--m_keyWritesInFlight == 0)
                Q_EMIT keyWritesSettled();
        };
        if (value.isNull()) {
            m_secrets->remove(name, this, answered);
            continue;
        }
        m_unreadableKeys.remove(key);
        m_secrets->write(name, value, this, answered);
    }
}

void SettingsStore::reportUnstoredKey(int key, const QString &value)
{
    // The key stays in the live settings for this run; it is never written anywhere in the clear.
    if (m_reportedUnstoredKeys.value(key) == value && m_reportedUnstoredKeys.contains(key))
        return;
    m_reportedUnstoredKeys.insert(key, value);
    m_toasts->toast(tr("Couldn't store the %1 key in the keyring. It is kept until Tuvo quits.")
                        .arg(providerName(SettingsKey::Key(key))));
}
