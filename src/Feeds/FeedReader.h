#pragma once

#include "Feeds/ParsedFeed.h"

#include <QByteArray>
#include <optional>

class Clock;

// Reads RSS 2.0 with the iTunes podcast elements from a whole document with expat. Element names are
// compared as written, prefix included; CDATA is kept as text; external entities are never loaded.
// Pure and reentrant: any number of reads may run on worker threads at once.
namespace FeedReader {

// None when the document is not well-formed or has no complete channel. `clock` dates the items that
// carry no readable date.
std::optional<ParsedFeed> read(const QByteArray &document, const Clock &clock);

} // namespace FeedReader
