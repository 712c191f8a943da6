#pragma once

#include <QString>

// The feed reader's own description stripping: line-break tags become line breaks, block ends become
// paragraph breaks, other tags go, a few entities are decoded, blanks collapse and empty-line runs shrink
// to one. It is applied once when a feed is read, so stored descriptions are plain text.
namespace FeedText {

QString strip(QString html);

} // namespace FeedText
