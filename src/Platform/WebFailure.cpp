/*
 * Turns the ways a web exchange can go wrong into one value: a kind, plus the number, file failure
 * or text that belongs to it. fromReply() reads an ended QNetworkReply, sets aside errors that
 * merely mirror an HTTP status, and maps the rest through kindOf(). The other factories build
 * failures the program decides on itself, such as a passed cap or deadline. Apart from the detail
 * text no wording is stored: description() picks it from the kind when asked.
 */
#include "Platform/WebFailure.h"

#include <QCoreApplication>

namespace {

// `status` matters only for ProtocolUnknownError, with 0 standing for no status: 302 gives
// BadRedirect, 0 gives Other. WebExchange passes false for `cancelledByOwner`, because its own
// stops are kept in m_stopped and reported from there without coming through here.
WebFailure::Kind kindOf(QNetworkReply::NetworkError code, int status, bool cancelledByOwner)
{
    using K = WebFailure::Kind;
    switch (code) {
    case QNetworkReply::OperationCanceledError:
        // Qt ends its own transfer time-out with a cancel.
        return cancelledByOwner ? K::Cancelled : K::TimedOut;
    case QNetworkReply::TimeoutError:
        return K::TimedOut;
    case QNetworkReply::ConnectionRefusedError:
        return K::Refused;
    case QNetworkReply::HostNotFoundError:
        return K::HostNotFound;
    case QNetworkReply::RemoteHostClosedError:
        return K::ConnectionLost;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return K::Offline;
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return K::Blocked;
    case QNetworkReply::SslHandshakeFailedError:
        return K::Insecure;
    case QNetworkReply::TooManyRedirectsError:
        return K::RedirectLoop;
    case QNetworkReply::InsecureRedirectError:
        return K::BadRedirect;
    case QNetworkReply::ProtocolUnknownError:
        // Every address sent is a web address, so an unknown scheme can only come from a redirect.
        return status >= 300 && status <= 399 ? K::BadRedirect : K::Other;
    case QNetworkReply::ProtocolFailure:
        return K::BadReply;
    // Codes without a case become Other, for which description() falls back on Qt's error string.
    default:
        return K::Other;
    }
}

// Relies on the numeric order of Qt's enum, where the codes for 4xx and 5xx answers form two
// blocks. The protocol errors lie between them, so one wide range would swallow ProtocolFailure
// and hide a broken reply. A 404 arrives as ContentNotFoundError, inside the first block.
bool isStatusOnly(QNetworkReply::NetworkError code)
{
    return (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
        || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
}

} // namespace

// Needs an existing reply. WebExchange::finish() asks only when m_stopped is empty, and a refused
// exchange, which has no reply, has it set.
std::optional<WebFailure> WebFailure::fromReply(const QNetworkReply *reply, bool cancelledByOwner)
{
    const QNetworkReply::NetworkError code = reply->error();
    if (code == QNetworkReply::NoError)
        return std::nullopt;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The error code alone is not enough: without a status no HTTP answer came, so the same code
    // then counts as a failure.
    if (status.isValid() && isStatusOnly(code))
        return std::nullopt;
    WebFailure failure(kindOf(code, status.toInt(), cancelledByOwner));
    // An invalid status converts to 0, the value for none. A connection lost after a 200 keeps the
    // 200 beside its kind.
    failure.m_httpStatus = status.toInt();
    failure.m_detail = reply->errorString();
    return failure;
}

WebFailure WebFailure::of(Kind kind, QString detail)
{
    WebFailure failure(kind);
    failure.m_detail = std::move(detail);
    return failure;
}

WebFailure WebFailure::tooLarge(qint64 limitBytes)
{
    WebFailure failure(Kind::TooLarge);
    failure.m_limit = limitBytes;
    return failure;
}

WebFailure WebFailure::tooSlow(qint64 limitMs)
{
    WebFailure failure(Kind::TooSlow);
    failure.m_limit = limitMs;
    return failure;
}

WebFailure WebFailure::badStatus(int httpStatus)
{
    WebFailure failure(Kind::BadStatus);
    failure.m_httpStatus = httpStatus;
    return failure;
}

WebFailure WebFailure::file(const FileFailure &fileFailure)
{
    WebFailure failure(Kind::File);
    failure.m_file = fileFailure;
    return failure;
}

QString WebFailure::description() const
{
    switch (m_kind) {
    case Kind::BadAddress:
        return QCoreApplication::translate("WebFailure", "Only web addresses (http or https) can be fetched.");
    case Kind::Refused:
        return QCoreApplication::translate("WebFailure", "The server refused the connection.");
    case Kind::HostNotFound:
        return QCoreApplication::translate("WebFailure", "The server could not be found.");
    case Kind::Offline:
        return QCoreApplication::translate("WebFailure", "There is no network connection.");
    case Kind::Blocked:
        return QCoreApplication::translate("WebFailure", "This network does not allow the transfer.");
    case Kind::ConnectionLost:
        return QCoreApplication::translate("WebFailure", "The connection was lost before the whole reply arrived.");
    case Kind::TimedOut:
        return QCoreApplication::translate("WebFailure", "The server did not answer in time.");
    case Kind::TooSlow:
        return QCoreApplication::translate("WebFailure", "The transfer took too long to finish.");
    case Kind::TooLarge:
        // Shifting by 20 divides by 1024 * 1024 and rounds down: the default cap of 16777216 gives
        // 16, while 500000 gives 0 and is shown as 1.
        return QCoreApplication::translate("WebFailure", "The reply is larger than %1 MB.")
            .arg(std::max<qint64>(1, m_limit >> 20));
    case Kind::BadRedirect:
        return QCoreApplication::translate("WebFailure", "The server redirected to an address that is not followed.");
    case Kind::RedirectLoop:
        return QCoreApplication::translate("WebFailure", "The server redirected too many times.");
    case Kind::Insecure:
        return QCoreApplication::translate("WebFailure", "A secure connection to the server could not be made.");
    case Kind::BadReply:
        return QCoreApplication::translate("WebFailure", "The server's reply could not be read.");
    case Kind::BadStatus:
        return QCoreApplication::translate("WebFailure", "The server answered with status %1.").arg(m_httpStatus);
    case Kind::WrongContent:
        return QCoreApplication::translate("WebFailure", "The server sent something other than the file asked for.");
    case Kind::File:
        // A File failure made through of() carries no FileFailure, so its detail text stands in.
        return m_file ? m_file->description() : m_detail;
    case Kind::Cancelled:
        return QCoreApplication::translate("WebFailure", "Cancelled");
    case Kind::Other:
        break;
    }
    return m_detail;
}
