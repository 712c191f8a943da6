#pragma once

#include "Platform/FileFailure.h"

#include <QNetworkReply>
#include <QString>
#include <optional>

// Why a web exchange ended without the answer asked for: the one place where the network's own failures
// are named. Each service's error type carries one and turns its kind into that service's own message;
// description() is the program's general wording, for the services that show the network's words.
class WebFailure
{
public:
    enum class Kind {
        BadAddress, // not a web address, so never sent
        Refused, // nobody answers at that address
        HostNotFound,
        Offline, // no network to send on
        Blocked, // the network refuses transfers of this kind
        ConnectionLost, // the connection broke, or the body ended short of the length the server announced
        TimedOut, // the server went silent for longer than the request's time-out
        TooSlow, // the whole exchange passed the request's deadline
        TooLarge, // the body passed the request's cap
        BadRedirect, // a redirect to another scheme, to a less safe one, or off the origin where refused
        RedirectLoop,
        Insecure, // no trusted encrypted connection
        BadReply, // an answer that does not read as HTTP, or not the range asked for
        BadStatus, // a download answered with a status outside 2xx
        WrongContent, // a download whose body is not the kind of file asked for
        File, // the body could not be written to its file
        Cancelled,
        Other,
    };

    // The failure that ended `reply`, or none when it did not fail. An HTTP error status alone is no
    // failure: a body came, and the services decide what it means. A cancel that `cancelledByOwner` does
    // not cover is Qt's own time-out.
    static std::optional<WebFailure> fromReply(const QNetworkReply *reply, bool cancelledByOwner);

    static WebFailure of(Kind kind, QString detail = {});
    static WebFailure tooLarge(qint64 limitBytes);
    static WebFailure tooSlow(qint64 limitMs);
    static WebFailure badStatus(int httpStatus);
    static WebFailure file(const FileFailure &failure);

    Kind kind() const { return m_kind; }
    bool isCancellation() const { return m_kind == Kind::Cancelled; }
    // The status of a BadStatus failure, or the one that came before the failure; 0 for none.
    int httpStatus() const { return m_httpStatus; }
    // The cap of TooLarge in bytes, the deadline of TooSlow in milliseconds.
    qint64 limit() const { return m_limit; }
    const std::optional<FileFailure> &fileFailure() const { return m_file; }
    // Qt's own words, for kinds the program has none for. They may quote the address.
    const QString &detail() const { return m_detail; }

    QString description() const;

    friend bool operator==(const WebFailure &, const WebFailure &) = default;

private:
    explicit WebFailure(Kind kind) : m_kind(kind) { }

    Kind m_kind;
    int m_httpStatus = 0;
    qint64 m_limit = 0;
    std::optional<FileFailure> m_file;
    QString m_detail;
};
