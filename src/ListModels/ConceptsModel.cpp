/*
 * Lists the stored Concept records by ascending pk without a filter, declaring that type with no
 * field names as read.
 */
#include "ListModels/ConceptsModel.h"

#include "Models/Concept.h"

ConceptsModel::ConceptsModel(QObject *parent) : RecordListModel(Concept::staticMetaObject, parent)
{
}

std::optional<Fetch> ConceptsModel::query() const
{
    return Fetch { {}, {}, QStringLiteral("pk ASC") };
}

QList<RecordListModel::Reads> ConceptsModel::reads() const
{
    return { { &Concept::staticMetaObject, {} } };
}
