#pragma once

#include "AI/AIProvider.h"
#include "AI/AIResult.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// One provider request, ready to send.
struct AIWireRequest
{
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// The four providers' request and reply formats.
namespace AIProviderWire {

// `key` and `model` come trimmed and checked; the custom base address as stored. Fails with
// MissingBaseURL, or with BadAddress when the address does not parse strictly as http(s).
AIResult<AIWireRequest> request(AIProvider provider, const QString &key, const QString &model, const QString &baseURL,
    const QString &system, const QString &user, int maxTokens, bool jsonMode);

// The reply text of a 2xx body; BadReply when the body is not the provider's reply record.
AIResult<QString> replyText(AIProvider provider, const QByteArray &body);

} // namespace AIProviderWire
