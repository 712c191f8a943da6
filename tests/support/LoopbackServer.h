#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QThread;

// One request as the server received it. Header names are lower-cased.
struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // path and query exactly as sent
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
};

// A scripted reply.
struct ScriptedReply
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0; // wait before the status line
    bool chunked = false; // Transfer-Encoding: chunked
    bool contentLength = true; // false: no Content-Length, the connection closes after the body
    int chunkSize = 0; // > 0: write the body in pieces of this size ...
    int chunkDelayMs = 0; // ... with this pause between them (a streamed body's pieces too)
    qint64 dropAfter = -1; // >= 0: abort the connection after this many body bytes
    qint64 announcedLength = -1; // >= 0: the Content-Length sent instead of the body's; the connection then
                                 // closes after the body, as a server does that lost the rest
    // > 0: a body of this many bytes in pieces of 64 KiB, each `body` repeated and cut to fit, each written
    // only once the client has taken the one before: a body of any size costs the server nothing, and
    // the client sets the pace. It starts once the thread the server was made on has handled the events
    // queued before the request came.
    qint64 streamedLength = 0;

    static ScriptedReply text(QByteArray body, QByteArray contentType = "text/plain", int status = 200);
    // `bytes` of MPEG audio as a downloader sees it: an ID3 tag's start, then filler.
    static ScriptedReply audio(qsizetype bytes);
};

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, inside the test process. Routes match the
// path exactly; an unrouted path gets 404. It can run on its own thread so the main thread measures
// only the program's own work.
class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest &)>;

    explicit LoopbackServer(bool ownThread = false);
    ~LoopbackServer() override;

    quint16 port() const { return m_port; }
    // A port on 127.0.0.1 that nobody listens on (one the system has just handed out and taken back):
    // a connection to it is refused.
    static quint16 closedPort();
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;

    void route(const QString &path, ScriptedReply reply);
    void route(const QString &path, Handler handler);

    QList<RecordedRequest> requests() const;
    // Body bytes of streamed replies handed to the network so far, over all requests.
    qint64 streamedBytes() const { return m_streamed; }
    int requestCount(const QString &path = {}) const;
    void clearRequests();

    // What the network may carry past a body the client refused: its read buffer, the HTTP layer's socket
    // buffer and the kernel's buffers on both ends of the loopback connection. The kernel grows its buffers
    // while the reader keeps up, so a fast start can fill them to the machine's limits.
    static qint64 inFlightBytes();
    // Runs the event loop as the program does until `done` holds, for at most a minute. QTest::qWaitFor
    // sleeps between its rounds, and while the main thread sleeps Qt's network thread can run ahead of
    // a reply's read buffer.
    static bool runUntil(const std::function<bool()> &done);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const RecordedRequest &request);
    void writeBody(QTcpSocket *socket, std::shared_ptr<QByteArray> body, qint64 offset, const ScriptedReply &reply);
    void stream(QTcpSocket *socket, const ScriptedReply &reply);

    QTcpServer *m_server = nullptr;
    QThread *m_thread = nullptr;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<QPair<QString, Handler>> m_routes;
    QList<RecordedRequest> m_requests;
    std::atomic<qint64> m_streamed = 0;
};
