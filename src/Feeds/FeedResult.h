#pragma once

#include "Feeds/ParsedFeed.h"
#include "Feeds/RSSError.h"

#include <optional>

// Either a parsed feed or why there is none.
struct FeedResult
{
    std::optional<ParsedFeed> feed;
    std::optional<RSSError> error; // set exactly when `feed` is absent
};
