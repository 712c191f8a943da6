/*
 * Gives RecordListModel the fetch for episodes whose progress lies strictly between 0 and 1, and
 * names the fields that this choice and its order depend on.
 */
#include "Screens/Home/InProgressModel.h"

#include "Models/Episode.h"

InProgressModel::InProgressModel(QObject *parent) : RecordListModel(Episode::staticMetaObject, parent)
{
}

std::optional<Fetch> InProgressModel::query() const
{
    return Fetch { QStringLiteral("played > 0 AND played < 1"), {}, QStringLiteral("pubDate DESC, pk ASC") };
}

QList<RecordListModel::Reads> InProgressModel::reads() const
{
    return { { &Episode::staticMetaObject, { "played", "pubDate" } } };
}
