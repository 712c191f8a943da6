#pragma once

#include "Storage/RecordListModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class ModelContext;
class StoreChanges;

// The records a list shows now, typed; none for no list.
template<typename T> QList<T *> recordsOf(const RecordListModel *list)
{
    return list ? recordsAs<T>(list->records()) : QList<T *>();
}

// For values derived from live lists (a layout, counts, observations): calls back once, on the next
// turn of the event loop, after the rows of a watched list changed or a save of its context changed one
// of the watched fields. Deferring it computes the value once for a burst of row signals, and after
// every list has taken in the save.
class RecordsWatch : public QObject
{
    Q_OBJECT
public:
    struct Fields
    {
        const QMetaObject *type = nullptr;
        QList<QByteArray> names; // empty: only rows coming and going
    };

    RecordsWatch(QList<Fields> fields, std::function<void()> changed, QObject *parent);

    // Follows `list` (null: none) in place of the list at `slot`.
    void setList(int slot, RecordListModel *list);
    // The callback is due on the next turn; several requests in one turn call it once.
    void poke();

private:
    void follow(int slot);
    void onSaved(const StoreChanges &changes);

    const QList<Fields> m_fields;
    const std::function<void()> m_changed;
    QHash<int, QPointer<RecordListModel>> m_lists;
    QHash<int, QList<QMetaObject::Connection>> m_connections;
    bool m_pending = false;
};
