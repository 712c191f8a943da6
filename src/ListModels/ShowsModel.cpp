#include "ListModels/ShowsModel.h"

#include "Models/Show.h"

ShowsModel::ShowsModel(QObject *parent) : RecordListModel(Show::staticMetaObject, parent)
{
}

std::optional<Fetch> ShowsModel::query() const
{
    return Fetch { {}, {}, QStringLiteral("addedAt DESC") };
}
