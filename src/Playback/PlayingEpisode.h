#pragma once

#include <QString>

// What the player is told of the episode it loads, once, when it loads it: everything the dock, the
// sidebar and the desktop's media controls show of what plays.
// Every field has its initializer, so a caller names only the fields it has.
struct PlayingEpisode
{
    QString episodeID {};
    QString title {};
    QString showID {};
    QString showTitle {};
    QString artworkUrl {};
    // The length the feed gives, in seconds; 0 when it gives none.
    double statedDuration = 0;

    bool operator==(const PlayingEpisode &) const = default;
};
