#pragma once

#include <QAbstractListModel>
#include <QList>

// A list of values from outside the store (directory results, feed items) for a ListView or GridView:
// one role holding the whole value, whose properties delegates read. A new list replaces the old one
// whole, and an equal one changes nothing.
template<typename T> class ValueListModel : public QAbstractListModel
{
public:
    static constexpr int ValueRole = Qt::UserRole + 1;

    const QList<T> &values() const { return m_values; }
    void setValues(const QList<T> &values)
    {
        if (values == m_values)
            return;
        beginResetModel();
        m_values = values;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_values.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || role != ValueRole)
            return {};
        return QVariant::fromValue(m_values.at(index.row()));
    }
    QHash<int, QByteArray> roleNames() const override { return { { ValueRole, m_roleName } }; }

protected:
    ValueListModel(QByteArray roleName, QObject *parent) : QAbstractListModel(parent), m_roleName(std::move(roleName))
    {
    }

private:
    QByteArray m_roleName;
    QList<T> m_values;
};
