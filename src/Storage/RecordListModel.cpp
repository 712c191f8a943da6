#include "Storage/RecordListModel.h"

#include <QMetaProperty>

namespace {
constexpr int kRecordRole = Qt::UserRole;
}

RecordListModel::RecordListModel(const QMetaObject &type, QObject *parent) : QAbstractListModel(parent), m_type(type)
{
}

void RecordListModel::setContext(ModelContext *context)
{
    if (m_context == context)
        return;
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = context;
    if (m_context)
        connect(m_context, &ModelContext::saved, this, &RecordListModel::refresh);
    Q_EMIT contextChanged();
    refresh();
}

void RecordListModel::setLimit(int limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    Q_EMIT limitChanged();
    refresh();
}

QList<Record *> RecordListModel::run(const Fetch &fetch)
{
    return m_context->fetchRecords(m_type, fetch);
}

void RecordListModel::refresh()
{
    QList<Record *> records;
    if (m_context) {
        if (std::optional<Fetch> fetch = query()) {
            fetch->limit = m_limit;
            records = run(*fetch);
        }
    }
    // Rows are the records themselves and their fields notify on their own, so an unchanged list
    // leaves the views alone.
    if (records == m_records)
        return;
    const bool countChanges = records.size() != m_records.size();
    beginResetModel();
    m_records = records;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    Record *record = m_records.at(index.row());
    if (role == kRecordRole)
        return QVariant::fromValue(static_cast<QObject *>(record));
    if (role > kRecordRole && role - kRecordRole - 1 < m_type.propertyCount())
        return m_type.property(role - kRecordRole - 1).read(record);
    return {};
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> roles { { kRecordRole, "record" } };
    for (int i = Record::staticMetaObject.propertyCount(); i < m_type.propertyCount(); ++i)
        roles.insert(kRecordRole + 1 + i, m_type.property(i).name());
    return roles;
}

QObject *RecordListModel::get(int row) const
{
    return row >= 0 && row < m_records.size() ? m_records.at(row) : nullptr;
}
