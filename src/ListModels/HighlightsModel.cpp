/*
 * Lists highlights newest first, narrowed to one episode while an id is set.
 */
#include "ListModels/HighlightsModel.h"

#include "Models/Highlight.h"

HighlightsModel::HighlightsModel(QObject *parent) : RecordListModel(Highlight::staticMetaObject, parent)
{
}

void HighlightsModel::setEpisodeId(const QString &episodeId)
{
    if (m_episodeId == episodeId)
        return;
    // Stored before the signal and the refresh, since query() builds its filter from this field.
    m_episodeId = episodeId;
    Q_EMIT episodeIdChanged();
    refresh();
}

std::optional<Fetch> HighlightsModel::query() const
{
    if (m_episodeId.isEmpty())
        return Fetch { {}, {}, QStringLiteral("createdAt DESC") };
    return Fetch { QStringLiteral("episode = (SELECT pk FROM \"Episode\" WHERE id = ?)"), { m_episodeId },
        QStringLiteral("createdAt DESC") };
}
