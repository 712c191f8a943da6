#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Dates and durations as podcast feeds write them. Safe to call from several threads at once.
namespace FeedDates {

// RFC 822 style and ISO 8601 publication dates (each with a zone); none when no known form reads the
// whole text. The result is in UTC.
std::optional<QDateTime> parseDate(QStringView text);

// "itunes:duration": plain seconds, "mm:ss" or "hh:mm:ss"; 0 when unreadable, negative or absurdly long.
double parseDuration(QStringView text);

} // namespace FeedDates
