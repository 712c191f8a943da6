#include "ListModels/QueueModel.h"

#include "Models/QueueItem.h"

QueueModel::QueueModel(QObject *parent) : RecordListModel(QueueItem::staticMetaObject, parent)
{
}

void QueueModel::setAfterHead(bool afterHead)
{
    if (m_afterHead == afterHead)
        return;
    m_afterHead = afterHead;
    Q_EMIT afterHeadChanged();
    reload();
}

std::optional<Fetch> QueueModel::query() const
{
    return Fetch { {}, {}, QueueItem::queueOrder(), -1, m_afterHead ? 1 : 0 };
}

QList<RecordListModel::Reads> QueueModel::reads() const
{
    return { { &QueueItem::staticMetaObject, { "position" } } };
}

QStringList QueueModel::episodeIds() const
{
    if (!m_episodeIdsAsked) {
        m_episodeIdsAsked = true;
        keepEpisodeIds(readEpisodeIds());
    }
    return m_episodeIds;
}

bool QueueModel::contains(const QString &episodeId) const
{
    episodeIds();
    return m_episodeIdSet.contains(episodeId);
}

QStringList QueueModel::readEpisodeIds() const
{
    // Read as one column: a queue of thousands would otherwise make every entry's record to list its id.
    std::optional<Fetch> fetch = query();
    if (fetch)
        fetch->limit = limit();
    return context() && fetch ? context()->fetchTexts(QueueItem::staticMetaObject, *fetch, "id") : QStringList();
}

void QueueModel::keepEpisodeIds(QStringList ids) const
{
    m_episodeIds = std::move(ids);
    m_episodeIdSet = QSet<QString>(m_episodeIds.begin(), m_episodeIds.end());
}

void QueueModel::rowsApplied()
{
    // Nobody has asked yet (the "Up next" list never does): they are read when first asked for.
    if (!m_episodeIdsAsked)
        return;
    QStringList ids = readEpisodeIds();
    if (ids == m_episodeIds)
        return;
    keepEpisodeIds(std::move(ids));
    ++m_episodeIdsRevision;
    Q_EMIT episodeIdsChanged();
}
