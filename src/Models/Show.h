#pragma once

#include "Storage/Record.h"

class Episode;
Q_MOC_INCLUDE("Models/Episode.h")

// A subscribed podcast.
class Show : public Record
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Shows come from the store")
    Q_CLASSINFO("tuvo.unique", "id")
    Q_CLASSINFO("tuvo.type.itunesId", "integer")
    Q_CLASSINFO("tuvo.children.episodes", "Episode.show")

    TUVO_FIELD(QString, id, Id)
    TUVO_FIELD(QString, title, Title)
    TUVO_FIELD(QString, host, Host)
    TUVO_FIELD(QString, publisher, Publisher)
    TUVO_FIELD(QString, feedUrl, FeedUrl)
    TUVO_FIELD(QString, artworkUrl, ArtworkUrl)
    TUVO_FIELD(QString, showDescription, ShowDescription)
    TUVO_FIELD(QString, category, Category)
    TUVO_FIELD(QVariant, itunesId, ItunesId)
    TUVO_FIELD(QDateTime, addedAt, AddedAt)
    TUVO_FIELD(QString, autoQueue, AutoQueue)
    Q_PROPERTY(QList<Episode *> episodes READ episodes NOTIFY episodesChanged STORED false FINAL)

public:
    Q_INVOKABLE explicit Show(QObject *parent = nullptr);
    Show(const QString &id, const QString &title, const QString &host, const QString &feedUrl,
        const QString &artworkUrl, const QString &publisher, const QString &showDescription, const QString &category,
        const QVariant &itunesId, const QDateTime &addedAt, const QString &autoQueue = QStringLiteral("off"));

    QList<Episode *> episodes() const;

Q_SIGNALS:
    void episodesChanged();
};
