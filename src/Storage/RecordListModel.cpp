/*
 * Holds a query's result as row keys and reports each new result to the views: as a reset when the
 * query or context changed, as removes, inserts and moves after a save or a new limit. The keys,
 * the records and the count of unread records describe the same rows, so a change of rows must
 * reach all three before the end call. Records are filled in on demand from const accessors, hence
 * the mutable members. Count and first-row signals follow once the rows are final.
 */
#include "Storage/RecordListModel.h"

#include "Storage/FollowSaves.h"

#include <QMetaProperty>

namespace {
constexpr int kRecordRole = Qt::UserRole;
// The rows read together around one a view asks for: a screenful and more, mostly ahead. No more than
// that: the context keeps every record it has read, and a list dragged by its thumb skips most rows,
// whose records a wider batch would read all the same.
constexpr qsizetype kReadBehind = 10;
constexpr qsizetype kReadAhead = 30;
} // namespace

RecordListModel::RecordListModel(const QMetaObject &type, QObject *parent) : QAbstractListModel(parent), m_type(type)
{
}

void RecordListModel::setContext(ModelContext *context)
{
    if (!followSaves(m_context, context, this, &RecordListModel::onSaved))
        return;
    // Keys say nothing across stores: the rows of the old one go even where the new one has the same keys.
    if (!m_keys.isEmpty()) {
        const qsizetype before = m_keys.size();
        // Taken before the clear, since announce() compares the old state with the new one.
        const std::optional<qint64> firstBefore = firstKey();
        beginResetModel();
        m_keys.clear();
        m_records.clear();
        m_unread = 0;
        endResetModel();
        announce(before, firstBefore);
    }
    Q_EMIT contextChanged();
    reload();
}

void RecordListModel::setLimit(int limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    Q_EMIT limitChanged();
    // Raising the limit from 20 to 50 can then insert 30 rows at the end and leave the first 20
    // alone, where a reset would lose the view's position.
    refresh();
}

void RecordListModel::classBegin()
{
    m_building = true;
}

void RecordListModel::componentComplete()
{
    // Cleared first, since fetchKeys() returns no keys while it is set.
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

QList<qint64> RecordListModel::fetchKeys()
{
    if (!m_context || m_building)
        return {};
    std::optional<Fetch> fetch = query();
    if (!fetch)
        return {};
    // Replaces any limit query() set; the initial -1 is passed on as it is.
    fetch->limit = m_limit;
    return m_context->fetchKeys(m_type, *fetch);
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
    apply(fetchKeys());
}

void RecordListModel::reload()
{
    QList<qint64> next = fetchKeys();
    // The same keys keep the records already read and send no reset.
    if (next == m_keys)
        return;
    const qsizetype before = m_keys.size();
    const std::optional<qint64> firstBefore = firstKey();
    beginResetModel();
    m_keys = std::move(next);
    m_records = QList<Record *>(m_keys.size(), nullptr);
    m_unread = m_keys.size();
    endResetModel();
    announce(before, firstBefore);
    rowsApplied();
}

void RecordListModel::apply(const QList<qint64> &next)
{
    if (next == m_keys)
        return;
    const qsizetype before = m_keys.size();
    const std::optional<qint64> firstBefore = firstKey();

    // Rows that left, in runs from the end so earlier indexes stay valid.
    const QSet<qint64> kept(next.begin(), next.end());
    for (qsizetype i = m_keys.size() - 1; i >= 0;) {
        if (kept.contains(m_keys[i])) {
            --i;
            continue;
        }
        const qsizetype last = i;
        while (i >= 0 && !kept.contains(m_keys[i]))
            --i;
        // With keys 1 2 3 4 5 and only 1 and 5 kept, last is 3 and i stops at 0, so rows 1 to 3 go
        // in one signal.
        beginRemoveRows({}, int(i + 1), int(last));
        // Counted before the records go; rows already read are no longer part of m_unread.
        m_unread -= std::count(m_records.begin() + i + 1, m_records.begin() + last + 1, nullptr);
        m_keys.remove(i + 1, last - i);
        m_records.remove(i + 1, last - i);
        endRemoveRows();
    }

    // Everything before `i` is in place: a new row is inserted there (with the new rows that follow it),
    // a known row moves up from further down.
    const QSet<qint64> present(m_keys.begin(), m_keys.end());
    for (qsizetype i = 0; i < next.size();) {
        if (i < m_keys.size() && m_keys[i] == next[i]) {
            ++i;
            continue;
        }
        if (!present.contains(next[i])) {
            qsizetype end = i;
            while (end < next.size() && !present.contains(next[end]))
                ++end;
            beginInsertRows({}, int(i), int(end - 1));
            // The zeros only make room; the copy sets the real keys before endInsertRows() lets
            // views read them.
            m_keys.insert(i, end - i, 0);
            std::copy(next.begin() + i, next.begin() + end, m_keys.begin() + i);
            m_records.insert(i, end - i, nullptr);
            m_unread += end - i;
            endInsertRows();
            i = end;
            continue;
        }
        // The key is present but not yet placed, so it lies after i. This needs `next` to name
        // each kept key once, as a repeat would give -1. Keys 1 2 3 becoming 3 1 2 take one move,
        // from row 2 to row 0.
        const qsizetype from = m_keys.indexOf(next[i], i + 1);
        beginMoveRows({}, int(from), int(from), {}, int(i));
        m_keys.move(from, i);
        m_records.move(from, i);
        endMoveRows();
        ++i;
    }
    Q_ASSERT(m_keys == next);
    announce(before, firstBefore);
    rowsApplied();
}

void RecordListModel::announce(qsizetype countBefore, std::optional<qint64> firstBefore)
{
    if (m_keys.size() != countBefore)
        Q_EMIT countChanged();
    if (firstKey() != firstBefore)
        Q_EMIT firstChanged();
}

void RecordListModel::read(qsizetype from, qsizetype to) const
{
    if (!m_context)
        return;
    QList<qint64> keys;
    for (qsizetype row = from; row < to; ++row) {
        if (!m_records[row])
            keys.append(m_keys[row]);
    }
    if (keys.isEmpty())
        return;
    const QList<Record *> found = m_context->recordsFor(m_type, keys);
    // Matched by position: with the middle of three rows already read, found[0] goes to the first
    // and found[1] to the third. There must be an entry for each key asked, null for a lost
    // record.
    qsizetype next = 0;
    for (qsizetype row = from; row < to; ++row) {
        if (m_records[row])
            continue;
        // A row whose record is gone stays empty until the refresh that follows its removal.
        if ((m_records[row] = found[next++]))
            --m_unread;
    }
}

Record *RecordListModel::recordAt(qsizetype row) const
{
    // Row 100 of a long list reads rows 90 to 129, as the end is exclusive; rows already read are
    // skipped.
    if (!m_records[row])
        read(std::max<qsizetype>(0, row - kReadBehind), std::min(m_keys.size(), row + kReadAhead));
    return m_records[row];
}

QList<Record *> RecordListModel::records() const
{
    if (m_unread > 0)
        read(0, m_keys.size());
    if (m_unread == 0)
        return m_records;
    QList<Record *> found = m_records;
    found.removeAll(nullptr);
    return found;
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    Record *record = recordAt(index.row());
    if (!record)
        return {};
    if (role == kRecordRole)
        return QVariant::fromValue(static_cast<QObject *>(record));
    // Roles count from property 0 of the whole meta-object: property 5 has role kRecordRole + 6,
    // the same sum as in roleNames().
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
    return row >= 0 && row < m_keys.size() ? recordAt(row) : nullptr;
}

int RecordListModel::indexOf(QObject *record) const
{
    const auto *asRecord = qobject_cast<Record *>(record);
    // A key alone does not tell the type, so a record of another type must not match by its
    // number.
    return asRecord && asRecord->metaObject() == &m_type ? int(m_keys.indexOf(asRecord->rowId())) : -1;
}
