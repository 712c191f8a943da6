#pragma once

#include <QString>
#include <QVariant>

// What a directory record tells about a show before its feed is read; a subscription takes its title,
// host and artwork from here.
struct DirectoryHint
{
    QString title;
    QString host;
    QString artworkUrl;
    QString category; // null: none
    QVariant itunesId; // qint64, or null: none
};
