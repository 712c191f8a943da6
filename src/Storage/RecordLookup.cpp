/*
 * Looks a record up by its unique field and emits recordChanged only when the answer is another
 * object than before. A new context, a new key, and a save that added or removed rows of the type
 * each run the lookup again.
 */
#include "Storage/RecordLookup.h"

#include "Storage/FollowSaves.h"
RecordLookup::RecordLookup(const QMetaObject &type, QObject *parent) : QObject(parent), m_type(type)
{
}

void RecordLookup::setContext(ModelContext *context)
{
    const bool followed = followSaves(m_context, context, this, [this](const StoreChanges &changes) {
        if (changes.rowsChanged(&m_type))
            find();
    });
    if (!followed)
        return;
    Q_EMIT contextChanged();
    find();
}

void RecordLookup::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    Q_EMIT keyChanged();
    find();
}

void RecordLookup::find()
{
    Record *found = nullptr;
    // An empty key gives null without running a query.
    if (m_context && !m_key.isEmpty()) {
        const QString unique = QString::fromLatin1(Schema::table(&m_type).unique);
        const QList<Record *> records
            = m_context->fetchRecords(m_type, { u'"' + unique + QStringLiteral("\" = ?"), { m_key }, {}, 1 });
        found = records.isEmpty() ? nullptr : records.first();
    }
    if (found == m_record)
        return;
    m_record = found;
    Q_EMIT recordChanged();
}
