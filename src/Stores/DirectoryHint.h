#pragma once

#include "Directory/ITunesPodcast.h"

#include <QString>
#include <QVariant>

// What a directory record tells about a show before its feed is read; a subscription takes its title,
// host and artwork from here, and its category and directory id when the record has them.
struct DirectoryHint
{
    QString title;
    QString host;
    QString artworkUrl;
    QString category; // empty: none, the feed's own category stays
    QVariant itunesId; // qint64, or null: none

    static DirectoryHint of(const ITunesPodcast &record)
    {
        return { record.collectionName, record.artistName, record.artworkUrl(),
            record.primaryGenreName.value_or(QString()), QVariant(record.collectionId) };
    }
};
