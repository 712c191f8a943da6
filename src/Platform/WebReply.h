#pragma once

#include "Platform/WebFailure.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <optional>

// What a web exchange ended with. With a failure nothing else counts but the status that came before it.
struct WebReply
{
    std::optional<WebFailure> failure;
    int status = 0; // the HTTP status; 0 when no HTTP answer came
    QList<QPair<QByteArray, QByteArray>> headers; // the last response's, as sent
    QByteArray body;
    QUrl url; // where the answer came from, after redirects

    bool ok() const { return !failure; }
    bool statusOk() const { return status >= 200 && status <= 299; }
    // The first header of that name, compared without case; empty when there is none.
    QByteArray header(QByteArrayView name) const;
};
