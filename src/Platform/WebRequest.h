#pragma once

#include "Platform/CancelToken.h"
#include "Platform/WebReply.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <functional>

class Clock;
class QIODevice;
class QNetworkRequest;
class QObject;

// One request to the web, as every part of the program makes it: the address with its headers, how long
// the server may stay silent (one time-out for all), how long the whole exchange may take, how large a body may be,
// which session carries it, and what cancels it. Every request sends the program's User-Agent. Only web addresses (see
// WebAddress) are sent; anything else fails with BadAddress before a request is made. A value: build one, then send it
// once or more. Sending happens on the main thread.
class WebRequest
{
public:
    using Done = std::function<void(const WebReply &)>;

    static constexpr qint64 kDefaultMaxBytes = 16LL * 1024 * 1024;
    static constexpr int kTimeoutMs = 60'000;

    explicit WebRequest(QUrl url);

    WebRequest &setHeader(const QByteArray &name, const QByteArray &value);
    // The longest the whole exchange may take however steadily its bytes come; none unless set. `clock`
    // times it (the system's when none).
    WebRequest &setDeadline(qint64 ms, Clock *clock = nullptr);
    // A body larger than this is refused as it arrives and never held (see ReplyBody); 16 MiB unless set.
    // Downloads into a file have no cap.
    WebRequest &setMaxBytes(qint64 bytes);
    // For requests that carry keys or replies that carry transcripts: sent on the session without a cache,
    // and a redirect is followed only on the same scheme, host and port, so the headers stay with the
    // host they were meant for.
    WebRequest &setPrivate();
    // The server is asked even when the cache holds an answer it would count as fresh.
    WebRequest &setPreferNetwork();
    // A cancel through `token`, from any thread, ends the exchange with a Cancelled failure.
    WebRequest &setCancel(CancelTokenPtr token);
    // The first answer is the reply: a redirect is not followed, and its own status and headers are what
    // comes back (for a server that says in the redirect what the address it points to serves).
    WebRequest &setFirstAnswer();

    const QUrl &url() const { return m_url; }
    qint64 maxBytes() const { return m_maxBytes; }
    qint64 deadlineMs() const { return m_deadlineMs; }
    Clock *clock() const { return m_clock; }
    const CancelTokenPtr &cancelToken() const { return m_cancel; }
    bool isPrivate() const { return m_private; }
    bool followsRedirects() const { return !m_firstAnswer; }
    QByteArray header(QByteArrayView name) const;

    // The exchange, from the main thread. `done` runs there once, never before this returns, unless
    // `context` is destroyed first: that aborts the exchange, and nothing answers.
    void get(QObject *context, Done done) const;
    // A GET's status and headers without its body.
    void head(QObject *context, Done done) const;
    void post(const QByteArray &body, QObject *context, Done done) const;
    // Sends `body` as it is read, for bodies too large to hold; the exchange owns it from here on.
    void post(QIODevice *body, QObject *context, Done done) const;

    // What Qt sends: this request's headers, time-out, redirect and cache rules, and the User-Agent.
    QNetworkRequest networkRequest() const;

    // The longest any server may stay silent: kTimeoutMs unless tests shorten it for the whole process.
    static int timeoutMs();
    static void setTimeoutMs(int ms);

    // "Tuvo/<major.minor> (<system>)": built once from the program's version and the system it runs on.
    static const QByteArray &userAgent();

private:
    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    qint64 m_deadlineMs = 0;
    Clock *m_clock = nullptr;
    qint64 m_maxBytes = kDefaultMaxBytes;
    bool m_private = false;
    bool m_preferNetwork = false;
    bool m_firstAnswer = false;
    CancelTokenPtr m_cancel;
};
