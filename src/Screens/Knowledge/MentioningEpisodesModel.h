#pragma once

#include "Storage/RecordListModel.h"

#include <QStringList>

// The episodes among the given ids (a concept's `episodeIDs`), newest first, each once; ids of episodes
// no longer stored find nothing.
class MentioningEpisodesModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList episodeIds READ episodeIds WRITE setEpisodeIds NOTIFY episodeIdsChanged FINAL)
public:
    explicit MentioningEpisodesModel(QObject *parent = nullptr);
    QStringList episodeIds() const { return m_episodeIds; }
    void setEpisodeIds(const QStringList &ids);

Q_SIGNALS:
    void episodeIdsChanged();

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;

private:
    QStringList m_episodeIds;
};
