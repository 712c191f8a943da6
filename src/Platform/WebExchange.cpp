#include "Platform/WebExchange.h"

#include "Platform/Clock.h"
#include "Platform/Network.h"
#include "Platform/WebAddress.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

namespace {
QSet<WebExchange *> &alive()
{
    static QSet<WebExchange *> exchanges;
    return exchanges;
}
} // namespace

WebExchange::WebExchange(WebRequest request, QObject *context) : m_request(std::move(request)), m_context(context)
{
    alive().insert(this);
    if (context)
        connect(context, &QObject::destroyed, this, &WebExchange::abandon);
}

WebExchange::~WebExchange()
{
    alive().remove(this);
    if (m_reply && !m_ended) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        delete m_reply;
    }
}

void WebExchange::endAll()
{
    // One at a time: what an exchange holds may end another as it goes.
    while (!alive().isEmpty())
        delete *alive().cbegin();
}

void WebExchange::send(const QByteArray &verb, const QByteArray &body, QIODevice *device)
{
    if (m_stopped) {
        delete device;
        return;
    }
    if (!WebAddress::isWeb(m_request.url())) {
        delete device;
        refuse(WebFailure::of(WebFailure::Kind::BadAddress));
        return;
    }
    QNetworkAccessManager *session = m_request.isPrivate() ? Network::uncached() : Network::shared();
    QNetworkRequest request = m_request.networkRequest();
    prepare(request);
    if (verb == "GET")
        m_reply = session->get(request);
    else if (verb == "HEAD")
        m_reply = session->head(request);
    else if (device)
        m_reply = session->sendCustomRequest(request, verb, device);
    else
        m_reply = session->sendCustomRequest(request, verb, body);
    if (device)
        device->setParent(m_reply);
    started();
    connect(m_reply, &QNetworkReply::finished, this, &WebExchange::finish);
    if (m_request.deadlineMs() > 0) {
        Clock *clock = m_request.clock() ? m_request.clock() : Clock::system();
        const qint64 ms = m_request.deadlineMs();
        m_deadline = clock->schedule(ms, this, [this, ms] {
            m_deadline = 0;
            stop(WebFailure::tooSlow(ms));
        });
    }
    if (const CancelTokenPtr &token = m_request.cancelToken()) {
        // The token may be cancelled on any thread; the exchange is only touched on its own.
        token->onCancel([self = QPointer<WebExchange>(this)] {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
                if (self)
                    self->stop(WebFailure::of(WebFailure::Kind::Cancelled));
            });
        });
    }
}

WebReply WebExchange::answer(const std::optional<WebFailure> &failure) const
{
    WebReply answer;
    answer.failure = failure;
    if (!m_reply)
        return answer;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.status = status >= 300 && status <= 399 && m_request.followsRedirects() ? 0 : status;
    answer.headers = m_reply->rawHeaderPairs();
    answer.url = m_reply->url();
    return answer;
}

void WebExchange::refuse(const WebFailure &failure)
{
    if (m_stopped || m_reply)
        return;
    m_stopped = failure;
    QMetaObject::invokeMethod(this, &WebExchange::finish, Qt::QueuedConnection);
}

void WebExchange::stop(const WebFailure &failure)
{
    if (m_ended || !m_reply)
        return;
    m_stopped = failure;
    // Qt ends an aborted reply at once, and finish() runs from within.
    m_reply->abort();
}

void WebExchange::finish()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_deadline) {
        Clock *clock = m_request.clock() ? m_request.clock() : Clock::system();
        clock->cancel(m_deadline);
    }
    const std::optional<WebFailure> failure = m_stopped ? m_stopped : WebFailure::fromReply(m_reply, false);
    ended(failure);
    if (m_reply)
        m_reply->deleteLater();
    deleteLater();
}

void WebExchange::abandon()
{
    if (m_ended)
        return;
    m_ended = true;
    // Deleted at once: a failure already on its way (the connection failed just before) would reach the
    // aborted reply and be reported on top of the cancel, which Qt warns of as an internal problem.
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }
    deleteLater();
}
