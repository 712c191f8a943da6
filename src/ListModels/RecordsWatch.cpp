/*
 * Turns row signals and saves from several lists into one deferred callback. Each slot keeps a
 * list and the connections made for it; follow() rebuilds those connections, and every signal of
 * interest ends in poke(), which queues a single call.
 */
#include "ListModels/RecordsWatch.h"

#include "Storage/ModelContext.h"
#include "Storage/RecordListModel.h"

RecordsWatch::RecordsWatch(QList<Fields> fields, std::function<void()> changed, QObject *parent)
    : QObject(parent), m_fields(std::move(fields)), m_changed(std::move(changed))
{
}

void RecordsWatch::setList(int slot, RecordListModel *list)
{
    if (m_lists.value(slot) == list)
        return;
    m_lists.insert(slot, list);
    follow(slot);
    poke();
}

void RecordsWatch::follow(int slot)
{
    // Dropping the slot's old connections first lets follow() run again for the same list without
    // doubling its signals.
    for (const QMetaObject::Connection &connection : m_connections.take(slot))
        disconnect(connection);
    RecordListModel *list = m_lists.value(slot);
    if (!list)
        return;
    QList<QMetaObject::Connection> &connections = m_connections[slot];
    for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
        connections.append(connect(list, signal, this, &RecordsWatch::poke));
    connections.append(connect(list, &QAbstractItemModel::rowsMoved, this, &RecordsWatch::poke));
    connections.append(connect(list, &QAbstractItemModel::modelReset, this, &RecordsWatch::poke));
    connections.append(connect(list, &QObject::destroyed, this, [this, slot] {
        m_lists.remove(slot);
        m_connections.remove(slot);
        poke();
    }));
    // The save signal belongs to the context, so a list that changes context must be followed anew
    // to hear the saves of its current one.
    connections.append(connect(list, &RecordListModel::contextChanged, this, [this, slot] {
        follow(slot);
        poke();
    }));
    if (ModelContext *context = list->context())
        connections.append(connect(context, &ModelContext::saved, this, &RecordsWatch::onSaved));
}

void RecordsWatch::onSaved(const StoreChanges &changes)
{
    for (const Fields &fields : m_fields) {
        if (changes.touches(fields.type, fields.names)) {
            poke();
            return;
        }
    }
}

void RecordsWatch::poke()
{
    if (std::exchange(m_pending, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the callback runs, so a poke() made inside it queues another call.
            m_pending = false;
            m_changed();
        },
        Qt::QueuedConnection);
}
