/*
 * Builds the JSON body of a messages reply with a single text block, and reads the first message's
 * text back out of a recorded request.
 */
#include "ProviderReplies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ProviderReplies {

ScriptedReply anthropic(const QString &text, int delayMs)
{
    const QJsonObject content { { QStringLiteral("type"), QStringLiteral("text") }, { QStringLiteral("text"), text } };
    ScriptedReply reply = ScriptedReply::text(
        QJsonDocument(QJsonObject { { QStringLiteral("content"), QJsonArray { content } } }).toJson(),
        "application/json");
    reply.delayMs = delayMs;
    return reply;
}

QString userText(const RecordedRequest &request)
{
    // A missing step gives an undefined JSON value, so a malformed body ends as an empty string.
    return QJsonDocument::fromJson(request.body)
        .object()
        .value(QStringLiteral("messages"))
        .toArray()
        .at(0)
        .toObject()
        .value(QStringLiteral("content"))
        .toString();
}

} // namespace ProviderReplies
