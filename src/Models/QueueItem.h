#pragma once

#include "Storage/Record.h"

class Episode;
Q_MOC_INCLUDE("Models/Episode.h")

// One entry of the play queue. Its episode reads as absent once that episode is deleted.
class QueueItem : public Record
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Queue entries come from the store")
    Q_CLASSINFO("tuvo.unique", "id")
    Q_CLASSINFO("tuvo.link.episode", "nullify")

    TUVO_FIELD(QString, id, Id)
    TUVO_FIELD(qint64, position, Position)
    TUVO_FIELD(QDateTime, addedAt, AddedAt)
    TUVO_FIELD(QString, addedReason, AddedReason)
    Q_PROPERTY(Episode *episode READ episode WRITE setEpisode NOTIFY episodeChanged FINAL)

public:
    // The one queue order of every reader: by position, and entries with equal positions in the order
    // they were made, so offsets a view shows are the offsets the queue rules move.
    static QString queueOrder() { return QStringLiteral("position ASC, pk ASC"); }

    Q_INVOKABLE explicit QueueItem(QObject *parent = nullptr);
    QueueItem(const QString &id, qint64 position, const QString &addedReason, const QDateTime &addedAt);

    Episode *episode() const;
    void setEpisode(Episode *episode);

Q_SIGNALS:
    void episodeChanged();
};
