#pragma once

#include "Feeds/FeedResult.h"

#include <QByteArray>

class Clock;

// Reads RSS 2.0 with the iTunes podcast elements from a whole document with expat. Element names are
// compared as written, prefix included; CDATA is kept as text; external entities are never loaded.
// Pure and reentrant: any number of reads may run on worker threads at once.
namespace FeedReader {

// White space and byte-order marks before the document are skipped, as browsers and other feed readers
// do. Fails with RSSError::empty, webPage, notXml or entityExpansion for a body that is no XML document,
// and noChannel for XML without a complete channel. `clock` dates the items that carry no readable date.
FeedResult read(const QByteArray &document, const Clock &clock);

} // namespace FeedReader
