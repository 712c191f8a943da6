/*
 * Shows each message as a row at the end of the list and takes it away by a timer of its own.
 * toast() adds the row and schedules remove() with the toast's id.
 */
#include "Stores/ToastCenter.h"

#include "Platform/Clock.h"

#include <algorithm>

ToastCenter::ToastCenter(Clock *clock, QObject *parent) : QAbstractListModel(parent), m_clock(clock)
{
}

void ToastCenter::toast(const QString &message)
{
    const ToastItem item { QUuid::createUuid(), message };
    const int row = int(m_toasts.size());
    beginInsertRows({}, row, row);
    m_toasts.append(item);
    endInsertRows();
    // The id is kept and not the row, as rows shift: once the first toast leaves, row 2 becomes
    // row 1.
    m_clock->schedule(lifetimeMs, this, [this, id = item.id] { remove(id); });
}

void ToastCenter::remove(const QUuid &id)
{
    const auto it = std::find_if(m_toasts.cbegin(), m_toasts.cend(), [&](const ToastItem &t) { return t.id == id; });
    if (it == m_toasts.cend())
        return;
    const int row = int(it - m_toasts.cbegin());
    beginRemoveRows({}, row, row);
    m_toasts.removeAt(row);
    endRemoveRows();
}

int ToastCenter::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_toasts.size());
}

QVariant ToastCenter::data(const QModelIndex &index, int role) const
{
    // checkIndex() also rejects rows past the end, so at() stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != MessageRole)
        return {};
    return m_toasts.at(index.row()).message;
}

QHash<int, QByteArray> ToastCenter::roleNames() const
{
    return { { MessageRole, "message" } };
}
