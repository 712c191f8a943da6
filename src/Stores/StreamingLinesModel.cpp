/*
 * Merges batches of timed lines into one list in time order and offers only its leading run as
 * rows. append() drops the ids it has seen and builds the new full list, clear() passes an empty
 * one, and both leave it to show() to turn the difference into row removals and inserts. m_all
 * holds every line; m_shown says how many of its first lines are rows.
 */
#include "Stores/StreamingLinesModel.h"

StreamingLinesModel::StreamingLinesModel(QObject *parent) : QAbstractListModel(parent)
{
}

qsizetype StreamingLinesModel::contiguousPrefix(const QList<TimedLine> &lines, double maxGap)
{
    if (lines.isEmpty() || lines.first().t > kMaxFirstStart)
        return 0;
    qsizetype n = 1;
    // Starts of 0, 20 and 45 with a limit of 22 give 2, as the step of 25 ends the run.
    while (n < lines.size() && lines[n].t - lines[n - 1].t <= maxGap)
        ++n;
    return n;
}

void StreamingLinesModel::append(const QList<TimedLine> &lines)
{
    QList<TimedLine> taken;
    for (const TimedLine &line : lines) {
        if (m_ids.contains(line.id))
            continue;
        m_ids.insert(line.id);
        taken.append(line);
    }
    if (taken.isEmpty())
        return;
    std::stable_sort(taken.begin(), taken.end(), [](auto &a, auto &b) { return a.t < b.t; });
    if (m_all.isEmpty() || m_all.last().t <= taken.first().t)
        return show(m_all + taken);
    QList<TimedLine> merged;
    merged.reserve(m_all.size() + taken.size());
    qsizetype i = 0, j = 0;
    // At equal times the line already held goes first, so a late line does not push it down.
    while (i < m_all.size() && j < taken.size())
        merged.append(taken[j].t < m_all[i].t ? taken[j++] : m_all[i++]);
    merged += m_all.mid(i);
    merged += taken.mid(j);
    show(merged);
}

void StreamingLinesModel::clear()
{
    m_ids.clear();
    if (!m_all.isEmpty())
        show({});
}

void StreamingLinesModel::show(const QList<TimedLine> &next)
{
    const qsizetype shown = contiguousPrefix(next, kMaxGap);
    // The rows both lists share stay; the rest is replaced (usually only new rows arrive at the end).
    qsizetype same = 0;
    while (same < std::min(m_shown, shown) && m_all[same] == next[same])
        ++same;
    // Rows are removed while m_all still holds the old lines and inserted once it holds the new
    // ones, so data() fits the row count at each signal.
    if (same < m_shown) {
        beginRemoveRows({}, int(same), int(m_shown - 1));
        m_shown = same;
        endRemoveRows();
    }
    m_all = next;
    if (same < shown) {
        beginInsertRows({}, int(same), int(shown - 1));
        m_shown = shown;
        endInsertRows();
    }
    Q_EMIT linesChanged();
}

int StreamingLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown);
}

QVariant StreamingLinesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TimedLine &line = m_all[index.row()];
    switch (role) {
    case LineIdRole:
        return line.id;
    case TRole:
        return line.t;
    case TextRole:
        return line.text;
    case SpeakerRole:
        return line.speaker;
    default:
        return {};
    }
}

QHash<int, QByteArray> StreamingLinesModel::roleNames() const
{
    return { { LineIdRole, "lineId" }, { TRole, "t" }, { TextRole, "text" }, { SpeakerRole, "speaker" } };
}
