/*
 * Starts capped GETs whose life is tied to a context object, and tells broken transfers from HTTP
 * error answers.
 */
#include "Platform/HttpReply.h"

#include "Platform/Network.h"
#include "Platform/ReplyBody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

bool HttpReply::transportFailed(const QNetworkReply *reply)
{
    const QNetworkReply::NetworkError e = reply->error();
    if (e == QNetworkReply::NoError)
        return false;
    // A 404 has a status and an error in the content range, so it gives false; a connection cut
    // after a 200 has a status but an error outside both ranges, so it gives true.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const bool fromStatus = (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
    return !(answered && fromStatus);
}

void HttpReply::abandon(QNetworkReply *reply)
{
    // abort() emits finished() synchronously, so get()'s handler still runs here; its guard is
    // already null when the context is being destroyed.
    reply->abort();
    delete reply;
}

QNetworkReply *HttpReply::get(const QNetworkRequest &request, qint64 maxBytes, QObject *context,
    std::function<void(QNetworkReply *, ReplyBody *)> finished)
{
    const QPointer<QObject> guard(context);
    QNetworkReply *reply = Network::shared()->get(request);
    ReplyBody *body = ReplyBody::collect(reply, maxBytes);
    QObject::connect(context, &QObject::destroyed, reply, [reply] { abandon(reply); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, guard, finished = std::move(finished)] {
        // Deletion waits for the event loop, so reply and body stay valid during the callback.
        reply->deleteLater();
        if (guard)
            finished(reply, body);
    });
    return reply;
}
