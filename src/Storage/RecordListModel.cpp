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
        connect(m_context, &ModelContext::saved, this, &RecordListModel::onSaved);
    Q_EMIT contextChanged();
    reload();
}

void RecordListModel::setLimit(int limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    Q_EMIT limitChanged();
    refresh();
}

void RecordListModel::classBegin()
{
    m_building = true;
}

void RecordListModel::componentComplete()
{
    m_building = false;
    reload();
}

QList<RecordListModel::Reads> RecordListModel::reads() const
{
    Reads all { &m_type, {} };
    for (const Schema::Column &column : Schema::table(&m_type).columns)
        all.fields.append(column.name);
    return { all };
}

QList<Record *> RecordListModel::fetchRows()
{
    if (!m_context || m_building)
        return {};
    std::optional<Fetch> fetch = query();
    if (!fetch)
        return {};
    fetch->limit = m_limit;
    return m_context->fetchRecords(m_type, *fetch);
}

void RecordListModel::onSaved(const StoreChanges &changes)
{
    for (const Reads &read : reads()) {
        if (changes.touches(read.type, read.fields)) {
            refresh();
            return;
        }
    }
}

void RecordListModel::refresh()
{
    apply(fetchRows());
}

void RecordListModel::reload()
{
    QList<Record *> next = fetchRows();
    if (next == m_records)
        return;
    const bool countChanges = next.size() != m_records.size();
    beginResetModel();
    m_records = std::move(next);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
    rowsApplied();
}

void RecordListModel::apply(const QList<Record *> &next)
{
    if (next == m_records)
        return;
    const qsizetype before = m_records.size();

    // Rows that left, in runs from the end so earlier indexes stay valid.
    const QSet<Record *> kept(next.begin(), next.end());
    for (qsizetype i = m_records.size() - 1; i >= 0;) {
        if (kept.contains(m_records[i])) {
            --i;
            continue;
        }
        const qsizetype last = i;
        while (i >= 0 && !kept.contains(m_records[i]))
            --i;
        beginRemoveRows({}, int(i + 1), int(last));
        m_records.remove(i + 1, last - i);
        endRemoveRows();
    }

    // Everything before `i` is in place: a new row is inserted there (with the new rows that follow it),
    // a known row moves up from further down.
    const QSet<Record *> present(m_records.begin(), m_records.end());
    for (qsizetype i = 0; i < next.size();) {
        if (i < m_records.size() && m_records[i] == next[i]) {
            ++i;
            continue;
        }
        if (!present.contains(next[i])) {
            qsizetype end = i;
            while (end < next.size() && !present.contains(next[end]))
                ++end;
            beginInsertRows({}, int(i), int(end - 1));
            m_records = m_records.first(i) + next.mid(i, end - i) + m_records.sliced(i);
            endInsertRows();
            i = end;
            continue;
        }
        const qsizetype from = m_records.indexOf(next[i], i + 1);
        beginMoveRows({}, int(from), int(from), {}, int(i));
        m_records.move(from, i);
        endMoveRows();
        ++i;
    }
    Q_ASSERT(m_records == next);
    if (m_records.size() != before)
        Q_EMIT countChanged();
    rowsApplied();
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

int RecordListModel::indexOf(QObject *record) const
{
    return int(m_records.indexOf(qobject_cast<Record *>(record)));
}
