/*
 * Feeds a record list with the episodes whose ids it is given, by turning the ids into a query
 * that runs again when they change.
 */
#include "Screens/Knowledge/MentioningEpisodesModel.h"

#include "Models/Episode.h"

MentioningEpisodesModel::MentioningEpisodesModel(QObject *parent) : RecordListModel(Episode::staticMetaObject, parent)
{
}

void MentioningEpisodesModel::setEpisodeIds(const QStringList &ids)
{
    // The comparison includes order, so the same ids rearranged reload the list although the rows
    // come out alike.
    if (m_episodeIds == ids)
        return;
    m_episodeIds = ids;
    Q_EMIT episodeIdsChanged();
    reload();
}

std::optional<Fetch> MentioningEpisodesModel::query() const
{
    // No ids means no query, so an empty "id IN ()" is never built.
    if (m_episodeIds.isEmpty())
        return std::nullopt;
    QStringList marks;
    QVariantList args;
    for (const QString &id : m_episodeIds) {
        marks.append(QStringLiteral("?"));
        args.append(id);
    }
    // The order of the library's episode lists: newest first, the store's order breaking ties.
    return Fetch { QStringLiteral("id IN (") + marks.join(u',') + u')', args, QStringLiteral("pubDate DESC, pk ASC") };
}

QList<RecordListModel::Reads> MentioningEpisodesModel::reads() const
{
    return { { &Episode::staticMetaObject, { "pubDate" } } };
}
