#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

struct QMetaObject;

// What one save wrote: per record type, the fields that changed, or that rows came or went. Live lists
// compare it with the fields their query reads, so a save that only moved a playback position leaves a
// list of episodes ordered by date alone.
class StoreChanges
{
public:
    void addField(const QMetaObject *type, const QByteArray &field) { m_fields[type].insert(field); }
    void addRows(const QMetaObject *type) { m_rows.insert(type); }
    void clear()
    {
        m_fields.clear();
        m_rows.clear();
    }
    void merge(const StoreChanges &other)
    {
        for (auto it = other.m_fields.cbegin(); it != other.m_fields.cend(); ++it)
            m_fields[it.key()].unite(it.value());
        m_rows.unite(other.m_rows);
    }
    bool rowsChanged(const QMetaObject *type) const { return m_rows.contains(type); }
    bool isEmpty() const { return m_fields.isEmpty() && m_rows.isEmpty(); }

    // Rows of `type` came or went, or one of its `fields` changed.
    bool touches(const QMetaObject *type, const QList<QByteArray> &fields) const
    {
        if (m_rows.contains(type))
            return true;
        const auto it = m_fields.constFind(type);
        if (it == m_fields.constEnd())
            return false;
        for (const QByteArray &field : fields)
            if (it->contains(field))
                return true;
        return false;
    }

private:
    QHash<const QMetaObject *, QSet<QByteArray>> m_fields;
    QSet<const QMetaObject *> m_rows;
};
