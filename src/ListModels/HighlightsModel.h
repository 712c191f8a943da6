#pragma once

#include "Storage/RecordListModel.h"

// Saved highlights, newest first; of one episode when an episode id is set.
class HighlightsModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString episodeId READ episodeId WRITE setEpisodeId NOTIFY episodeIdChanged)
public:
    explicit HighlightsModel(QObject *parent = nullptr);
    QString episodeId() const { return m_episodeId; }
    void setEpisodeId(const QString &episodeId);
Q_SIGNALS:
    void episodeIdChanged();

protected:
    std::optional<Fetch> query() const override;

private:
    QString m_episodeId;
};
