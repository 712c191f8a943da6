#pragma once

#include <QString>
#include <optional>

// The channel of a feed as the feed reader found it.
struct ParsedShow
{
    QString title; // "Untitled" when the channel has no non-empty title
    QString host; // possibly empty
    std::optional<QString> publisher;
    QString artworkUrl; // possibly empty
    std::optional<QString> description; // plain text
    std::optional<QString> category;

    friend bool operator==(const ParsedShow &, const ParsedShow &) = default;
};
