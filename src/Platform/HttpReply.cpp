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
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const bool fromStatus = (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
    return !(answered && fromStatus);
}

QNetworkReply *HttpReply::get(const QNetworkRequest &request, qint64 maxBytes, QObject *context,
    std::function<void(QNetworkReply *, ReplyBody *)> finished)
{
    const QPointer<QObject> guard(context);
    QNetworkReply *reply = Network::shared()->get(request);
    ReplyBody *body = ReplyBody::collect(reply, maxBytes);
    // Nobody waits for the answer once the context is gone. A failure already on its way (the connection
    // failed just before) would reach the aborted reply and be reported on top of the cancellation, which
    // Qt warns of as an internal problem: deleted now, the reply never receives it.
    QObject::connect(context, &QObject::destroyed, reply, [reply] {
        reply->abort();
        delete reply;
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, guard, finished = std::move(finished)] {
        reply->deleteLater();
        if (guard)
            finished(reply, body);
    });
    return reply;
}
