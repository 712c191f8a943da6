/*
 * Lists episodes newest first, and queries again once a different show id is set.
 */
#include "ListModels/EpisodesModel.h"

#include "Models/Episode.h"

EpisodesModel::EpisodesModel(QObject *parent) : RecordListModel(Episode::staticMetaObject, parent)
{
}

void EpisodesModel::setShowId(const QString &showId)
{
    if (m_showId == showId)
        return;
    m_showId = showId;
    Q_EMIT showIdChanged();
    refresh();
}

std::optional<Fetch> EpisodesModel::query() const
{
    if (m_showId.isEmpty())
        return Fetch { {}, {}, QStringLiteral("pubDate DESC") };
    // The link holds the show's pk, so the subselect turns the id into it; an unknown id matches
    // nothing.
    return Fetch { QStringLiteral("show = (SELECT pk FROM \"Show\" WHERE id = ?)"), { m_showId },
        QStringLiteral("pubDate DESC") };
}
