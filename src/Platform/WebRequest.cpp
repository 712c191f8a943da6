/*
 * Holds the settings of one web request and sends it. Each get(), head() or post() hands a copy of
 * the request to a new BodyExchange, whose base class asks networkRequest() for the Qt form and
 * sends it. The body is gathered from started() on, and ended() combines it with the status,
 * headers and any failure into the WebReply given to the caller. The time-out and the User-Agent
 * are shared by the whole process.
 */
#include "Platform/WebRequest.h"

#include "Platform/ReplyBody.h"
#include "Platform/WebExchange.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QVersionNumber>
#include <atomic>

namespace {

// A request whose body is taken in whole, under the request's cap.
class BodyExchange final : public WebExchange
{
public:
    BodyExchange(const WebRequest &request, QObject *context, WebRequest::Done done)
        : WebExchange(request, context), m_done(std::move(done))
    {
    }

private:
    // Not reached when the address is refused, since no reply exists then; m_body stays null and
    // ended() has to allow for that.
    void started() override { m_body = ReplyBody::collect(reply(), request().maxBytes()); }

    void ended(const std::optional<WebFailure> &failure) override
    {
        // The cap is asked first, so a body that passed it is reported as TooLarge whatever error
        // the reply itself ended with.
        WebReply reply = answer(m_body && m_body->tooLarge() ? WebFailure::tooLarge(request().maxBytes()) : failure);
        if (!reply.failure && m_body) {
            reply.body = m_body->take();
            // A cut body is dropped, not handed over in part: with 1000 bytes announced and 600
            // received, the caller gets ConnectionLost and an empty body, while status and headers
            // stay filled in.
            if (endedShort(reply.body.size())) {
                reply.failure = WebFailure::of(WebFailure::Kind::ConnectionLost);
                reply.body.clear();
            }
        }
        m_done(reply);
    }

    // Qt does not always tell a body that ends with the connection, short of the length announced, from a
    // whole one. An unpacked body has another length than the one announced for it, and the answer to a
    // HEAD announces the length of a body it never sends.
    bool endedShort(qint64 received) const
    {
        if (reply()->operation() == QNetworkAccessManager::HeadOperation)
            return false;
        const QVariant announced = reply()->header(QNetworkRequest::ContentLengthHeader);
        const QByteArray packing = reply()->rawHeader("Content-Encoding");
        // Without a Content-Length, as in a chunked reply, there is nothing to compare with and
        // the body passes as whole.
        return announced.isValid() && (packing.isEmpty() || packing == "identity") && received < announced.toLongLong();
    }

    WebRequest::Done m_done;
    ReplyBody *m_body = nullptr;
};

} // namespace

WebRequest::WebRequest(QUrl url) : m_url(std::move(url))
{
}

WebRequest &WebRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    m_headers.append({ name, value });
    return *this;
}

// A deadline of 0 or less sets no timer. The clock is not owned and is used again to cancel the
// timer when the exchange ends, so it must outlive every exchange sent with it.
WebRequest &WebRequest::setDeadline(qint64 ms, Clock *clock)
{
    m_deadlineMs = ms;
    m_clock = clock;
    return *this;
}

WebRequest &WebRequest::setMaxBytes(qint64 bytes)
{
    m_maxBytes = bytes;
    return *this;
}

WebRequest &WebRequest::setPrivate()
{
    m_private = true;
    return *this;
}

WebRequest &WebRequest::setPreferNetwork()
{
    m_preferNetwork = true;
    return *this;
}

WebRequest &WebRequest::setFirstAnswer()
{
    m_firstAnswer = true;
    return *this;
}

WebRequest &WebRequest::setCancel(CancelTokenPtr token)
{
    m_cancel = std::move(token);
    return *this;
}

QByteArray WebRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : m_headers)
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QNetworkRequest WebRequest::networkRequest() const
{
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // Qt restarts this timer whenever bytes move, so a slow but steady reply never trips it; only
    // the deadline bounds the total time. The value is read here, so a later setTimeoutMs() leaves
    // this request as it is.
    request.setTransferTimeout(timeoutMs());
    // Qt's own check on compressed bodies refuses with a message that gives no reason; the cap, which
    // counts unpacked bytes, refuses the same bodies and says why.
    request.setDecompressedSafetyCheckThreshold(-1);
    // setRawHeader() replaces an earlier value of the same name, so a User-Agent among these
    // headers takes the place of the one set above.
    for (const auto &[name, value] : m_headers)
        request.setRawHeader(name, value);
    // Private wins over setPreferNetwork(): AlwaysNetwork never reads the cache, whereas
    // PreferNetwork may still fall back on it.
    if (m_private) {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    } else if (m_preferNetwork) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    }
    // Must come after the private branch, as both set the redirect policy and the last one holds:
    // a private request that wants the first answer follows no redirect at all.
    if (m_firstAnswer)
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

// Nobody keeps the pointer, since the exchange deletes itself once it has ended.
void WebRequest::get(QObject *context, Done done) const
{
    (new BodyExchange(*this, context, std::move(done)))->send("GET");
}

void WebRequest::head(QObject *context, Done done) const
{
    (new BodyExchange(*this, context, std::move(done)))->send("HEAD");
}

void WebRequest::post(const QByteArray &body, QObject *context, Done done) const
{
    (new BodyExchange(*this, context, std::move(done)))->send("POST", body);
}

// The device must be on the heap and serves one call only: send() deletes it when the address is
// refused, and otherwise makes it a child of the reply. Sending again needs a new device.
void WebRequest::post(QIODevice *body, QObject *context, Done done) const
{
    (new BodyExchange(*this, context, std::move(done)))->send("POST", {}, body);
}

namespace {
std::atomic_int &timeout()
{
    static std::atomic_int ms = WebRequest::kTimeoutMs;
    return ms;
}
} // namespace

int WebRequest::timeoutMs()
{
    return timeout();
}

void WebRequest::setTimeoutMs(int ms)
{
    timeout() = ms;
}

const QByteArray &WebRequest::userAgent()
{
    static const QByteArray agent = [] {
        const QVersionNumber version = QVersionNumber::fromString(QLatin1StringView(TUVO_VERSION));
        QString system = QSysInfo::kernelType();
        // Indexing an empty string is not allowed, hence the check. Version 2.5.1 on a "linux"
        // kernel would give "Tuvo/2.5 (Linux)".
        if (!system.isEmpty())
            system[0] = system[0].toUpper();
        return "Tuvo/" + QByteArray::number(version.majorVersion()) + '.' + QByteArray::number(version.minorVersion())
            + " (" + system.toLatin1() + ')';
    }();
    return agent;
}
