/*
 * Declares a record for one quoted moment, with its note, tied to an episode through a cascading
 * link that the episode property reads and writes.
 */
#pragma once

#include "Storage/Record.h"

class Episode;
// The generated meta-object code needs the full Episode type for the property below, while this
// header gets by with the forward declaration.
Q_MOC_INCLUDE("Models/Episode.h")

// A saved transcript moment.
class Highlight : public Record
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Highlights come from the store")
    Q_CLASSINFO("tuvo.unique", "id")
    Q_CLASSINFO("tuvo.link.episode", "cascade")

    TUVO_FIELD(QString, id, Id)
    TUVO_FIELD(double, at, At)
    TUVO_FIELD(QString, quote, Quote)
    TUVO_FIELD(QString, note, Note)
    TUVO_FIELD(QDateTime, createdAt, CreatedAt)
    Q_PROPERTY(Episode *episode READ episode WRITE setEpisode NOTIFY episodeChanged FINAL)

public:
    Q_INVOKABLE explicit Highlight(QObject *parent = nullptr);
    Highlight(const QString &id, double at, const QString &quote, const QString &note, const QDateTime &createdAt);

    Episode *episode() const;
    void setEpisode(Episode *episode);

Q_SIGNALS:
    void episodeChanged();
};
