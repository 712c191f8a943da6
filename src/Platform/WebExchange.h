#pragma once

#include "Platform/WebRequest.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QNetworkReply;
class QNetworkRequest;

// One request on its way, as WebRequest and FileTransfer send it: the one place that calls the network
// sessions. It picks the session, keeps the deadline, hears the cancel token, aborts without an answer
// when its context goes, and names the failure once (WebFailure) when the reply ends. What the body
// becomes is its subclass's matter. Lives on the main thread and deletes itself once it has ended.
class WebExchange : public QObject
{
public:
    WebExchange(WebRequest request, QObject *context);
    ~WebExchange() override;

    // Sends the request as `verb` with `body` (or the bytes of `device`, which the exchange then owns).
    void send(const QByteArray &verb, const QByteArray &body = {}, QIODevice *device = nullptr);
    // Ends the exchange with `failure` instead of sending it; ended() follows from the event loop.
    void refuse(const WebFailure &failure);
    // Ends the exchange at once with `failure` (the user cancelled, the reader refused the body or could
    // not keep it); ended() follows before this returns.
    void stop(const WebFailure &failure);

    // Deletes every exchange still alive, without an answer: the sessions call it just before they end,
    // since each reply goes with its session and an exchange left alive would be kept for good, or reach
    // its reply after it had gone.
    static void endAll();

protected:
    const WebRequest &request() const { return m_request; }
    QNetworkReply *reply() const { return m_reply; }
    // What is sent, just before it is: a subclass may add to it.
    virtual void prepare(QNetworkRequest &) { }
    // The reply exists and nothing of it has been read: readers attach here.
    virtual void started() { }
    // Runs once, while the reply can still be read, unless the context went first.
    virtual void ended(const std::optional<WebFailure> &failure) = 0;
    // The reply's status, headers and address as an answer carries them. A redirect that was not
    // followed to its end is no answer, and gives no status, unless the request asked for the first answer.
    WebReply answer(const std::optional<WebFailure> &failure) const;

private:
    void finish();
    void abandon();

    WebRequest m_request;
    QPointer<QObject> m_context;
    QNetworkReply *m_reply = nullptr;
    std::optional<WebFailure> m_stopped;
    int m_deadline = 0;
    bool m_ended = false;
};
