#include "ListModels/QueueModel.h"

#include "Models/QueueItem.h"

QueueModel::QueueModel(QObject *parent) : RecordListModel(QueueItem::staticMetaObject, parent)
{
}

std::optional<Fetch> QueueModel::query() const
{
    return Fetch { {}, {}, QStringLiteral("position ASC, pk ASC") };
}
