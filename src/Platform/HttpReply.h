#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkReply;
class QNetworkRequest;
class ReplyBody;

// What the services' HTTP calls share.
namespace HttpReply {

// True when the exchange itself failed (no connection, time-out, cut transfer, cancellation). An HTTP
// error status alone is not such a failure: QNetworkReply reports it as an error too, but a body arrived,
// and clients that do not look at the status read that body like any other.
bool transportFailed(const QNetworkReply *reply);

// Aborts `reply`, whose answer nobody waits for any more, and deletes it at once: a failure already on
// its way (the connection failed just before) would reach the aborted reply and be reported on top of the
// cancellation, which Qt warns of as an internal problem.
void abandon(QNetworkReply *reply);

// Sends a GET on the shared (disk-cached) session. `finished` gets the ended reply and its body, taken in
// under `maxBytes` (see ReplyBody), both deleted afterwards, unless `context` is destroyed first, which
// abandons the request. The reply is returned for callers that watch it while it runs.
QNetworkReply *get(const QNetworkRequest &request, qint64 maxBytes, QObject *context,
    std::function<void(QNetworkReply *, ReplyBody *)> finished);

// Runs `done(result)` from `context`'s event loop, so that callers never see a synchronous answer, and
// not at all once `context` is gone.
template<typename Result> void answerLater(QObject *context, std::function<void(const Result &)> done, Result result)
{
    const QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context,
        [guard, done = std::move(done), result = std::move(result)] {
            if (guard)
                done(result);
        },
        Qt::QueuedConnection);
}

} // namespace HttpReply
