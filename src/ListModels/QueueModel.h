#pragma once

#include "Storage/RecordListModel.h"

#include <QSet>
#include <QStringList>

// The play queue in play order; entries with equal positions keep the order they were made in.
class QueueModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The queued episodes' ids in play order (an entry's id is its episode's).
    Q_PROPERTY(QStringList episodeIds READ episodeIds NOTIFY episodeIdsChanged FINAL)
    // Counts the changes of `episodeIds`: a binding that asks `contains` reads it to be asked again.
    Q_PROPERTY(int episodeIdsRevision READ episodeIdsRevision NOTIFY episodeIdsChanged FINAL)
    // Only the entries after the head (the one that plays): "Up next".
    Q_PROPERTY(bool afterHead READ afterHead WRITE setAfterHead NOTIFY afterHeadChanged FINAL)
public:
    explicit QueueModel(QObject *parent = nullptr);
    QStringList episodeIds() const;
    int episodeIdsRevision() const { return m_episodeIdsRevision; }
    // Whether the episode is queued, without making a list of thousands of ids for each row that asks.
    Q_INVOKABLE bool contains(const QString &episodeId) const;
    bool afterHead() const { return m_afterHead; }
    void setAfterHead(bool afterHead);

Q_SIGNALS:
    void episodeIdsChanged();
    void afterHeadChanged();

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;
    void rowsApplied() override;

private:
    QStringList readEpisodeIds() const;
    void keepEpisodeIds(QStringList ids) const;

    // Read when first asked for, and from then on kept as the rows change.
    mutable QStringList m_episodeIds;
    mutable QSet<QString> m_episodeIdSet;
    mutable bool m_episodeIdsAsked = false;
    int m_episodeIdsRevision = 0;
    bool m_afterHead = false;
};
