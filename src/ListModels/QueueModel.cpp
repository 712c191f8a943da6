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

void QueueModel::rowsApplied()
{
    QStringList ids;
    ids.reserve(records().size());
    for (Record *record : records())
        ids.append(static_cast<QueueItem *>(record)->id());
    if (ids == m_episodeIds)
        return;
    m_episodeIds = ids;
    Q_EMIT episodeIdsChanged();
}
