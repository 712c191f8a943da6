/*
 * Writes a parsed feed as one JSON object holding a "show" object and an "episodes" array in the
 * feed's order. Plain fields are written even when empty, while an optional one that is absent
 * leaves out its key.
 */
#include "Feeds/ParsedFeed.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {
void putOptional(QJsonObject &o, const QString &key, const std::optional<QString> &value)
{
    // Tests presence, not content: a description that is present but empty is still written as "",
    // which keeps it distinct from an absent one.
    if (value)
        o.insert(key, *value);
}
} // namespace

QJsonObject toJson(const ParsedFeed &feed)
{
    QJsonObject show {
        { QStringLiteral("title"), feed.show.title },
        { QStringLiteral("host"), feed.show.host },
        { QStringLiteral("artworkUrl"), feed.show.artworkUrl },
    };
    putOptional(show, QStringLiteral("publisher"), feed.show.publisher);
    putOptional(show, QStringLiteral("description"), feed.show.description);
    putOptional(show, QStringLiteral("category"), feed.show.category);

    QJsonArray episodes;
    for (const ParsedEpisode &e : feed.episodes) {
        // UTC makes the date text independent of the zone pubDate carries: 14:00 at +02:00 ends as
        // 12:00:00.000Z.
        QJsonObject o {
            { QStringLiteral("guid"), e.guid },
            { QStringLiteral("title"), e.title },
            { QStringLiteral("pubDate"), e.pubDate.toUTC().toString(Qt::ISODateWithMs) },
            { QStringLiteral("hasPubDate"), e.hasPubDate },
            { QStringLiteral("duration"), e.duration },
            { QStringLiteral("audioUrl"), e.audioUrl },
        };
        putOptional(o, QStringLiteral("description"), e.description);
        putOptional(o, QStringLiteral("audioType"), e.audioType);
        // A size of 0 is present too and is written as "0".
        if (e.audioSize)
            o.insert(QStringLiteral("audioSize"), QString::number(*e.audioSize)); // JSON numbers lose 64-bit precision
        episodes.append(o);
    }
    return QJsonObject { { QStringLiteral("show"), show }, { QStringLiteral("episodes"), episodes } };
}
