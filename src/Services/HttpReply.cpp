/*
 * Tells a broken transfer from a reply that merely carries an HTTP error status.
 */
#include "Services/HttpReply.h"

#include <QNetworkReply>

bool HttpReply::transportFailed(const QNetworkReply *reply)
{
    const QNetworkReply::NetworkError e = reply->error();
    if (e == QNetworkReply::NoError)
        return false;
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A status code alone proves little: a connection cut after the headers has one too, but its
    // error lies outside these ranges.
    const bool fromStatus = (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError)
        || (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
    return !(answered && fromStatus);
}
