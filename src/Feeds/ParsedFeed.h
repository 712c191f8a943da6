#pragma once

#include "Feeds/ParsedEpisode.h"
#include "Feeds/ParsedShow.h"

#include <QList>

struct ParsedFeed
{
    ParsedShow show;
    QList<ParsedEpisode> episodes; // document order; only items with an audio address

    friend bool operator==(const ParsedFeed &, const ParsedFeed &) = default;
};

class QJsonObject;

// The whole feed as JSON, optional fields left out when absent; for tools and golden-file tests.
QJsonObject toJson(const ParsedFeed &feed);
