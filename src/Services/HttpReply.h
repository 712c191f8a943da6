#pragma once

class QNetworkReply;

namespace HttpReply {

// True when the exchange itself failed (no connection, time-out, cut transfer, cancellation). An HTTP
// error status alone is not such a failure: QNetworkReply reports it as an error too, but a body arrived,
// and clients that do not look at the status read that body like any other.
bool transportFailed(const QNetworkReply *reply);

} // namespace HttpReply
