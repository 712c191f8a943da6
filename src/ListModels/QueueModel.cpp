#include "ListModels/QueueModel.h"

#include "Models/QueueItem.h"

QueueModel::QueueModel(QObject *parent) : RecordListModel(QueueItem::staticMetaObject, parent)
{
}

std::optional<Fetch> QueueModel::query() const
{
    return Fetch { {}, {}, QueueItem::queueOrder() };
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
