#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// One playable feed item as the feed reader found it.
struct ParsedEpisode
{
    QString guid; // the item's guid, or the audio address when the guid is empty
    QString title; // may be empty
    std::optional<QString> description; // plain text; present but empty when the item's only description was empty
    // When the item has no readable date, pubDate holds the moment the reader began the item and
    // hasPubDate is false. A refresh should then keep the date it stored before rather than moving the
    // episode to the time of each refresh; a newly stored episode takes pubDate as it is.
    QDateTime pubDate;
    bool hasPubDate = false;
    double duration = 0; // seconds; 0 when absent or unreadable
    QString audioUrl; // never empty in a parsed feed
    std::optional<QString> audioType;
    std::optional<qint64> audioSize;

    friend bool operator==(const ParsedEpisode &, const ParsedEpisode &) = default;
};
