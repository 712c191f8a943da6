/*
 * Builds the JSON bodies of a podcast directory: show() makes one result object, results() wraps a
 * list of them with its count, and chart() nests bare ids as a top chart does.
 */
#include "DirectoryReplies.h"

#include <QJsonDocument>

QJsonObject DirectoryReplies::show(qint64 id, const QString &name, std::optional<QString> feed)
{
    QJsonObject o { { QStringLiteral("collectionId"), id }, { QStringLiteral("collectionName"), name },
        { QStringLiteral("artistName"), QStringLiteral("Host of ") + name },
        { QStringLiteral("wrapperType"), QStringLiteral("track") } };
    // Without a feed the key is absent altogether, which differs from a feed given as an empty
    // string.
    if (feed)
        o.insert(QStringLiteral("feedUrl"), *feed);
    return o;
}

QByteArray DirectoryReplies::results(const QJsonArray &list)
{
    return QJsonDocument(
        QJsonObject { { QStringLiteral("resultCount"), list.size() }, { QStringLiteral("results"), list } })
        .toJson(QJsonDocument::Compact);
}

QByteArray DirectoryReplies::chart(const QStringList &ids)
{
    QJsonArray entries;
    // The id sits in the "im:id" attribute; the label is the same for each entry and identifies
    // nothing.
    for (const QString &id : ids)
        entries.append(QJsonObject { { QStringLiteral("id"),
            QJsonObject { { QStringLiteral("label"), QStringLiteral("https://x") },
                { QStringLiteral("attributes"), QJsonObject { { QStringLiteral("im:id"), id } } } } } });
    return QJsonDocument(
        QJsonObject { { QStringLiteral("feed"), QJsonObject { { QStringLiteral("entry"), entries } } } })
        .toJson(QJsonDocument::Compact);
}
