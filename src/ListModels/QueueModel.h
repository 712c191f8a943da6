#pragma once

#include "Storage/RecordListModel.h"

#include <QStringList>

// The play queue in play order; entries with equal positions keep the order they were made in.
class QueueModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The queued episodes' ids in play order (an entry's id is its episode's).
    Q_PROPERTY(QStringList episodeIds READ episodeIds NOTIFY episodeIdsChanged)
public:
    explicit QueueModel(QObject *parent = nullptr);
    QStringList episodeIds() const { return m_episodeIds; }

Q_SIGNALS:
    void episodeIdsChanged();

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;
    void rowsApplied() override;

private:
    QStringList m_episodeIds;
};
