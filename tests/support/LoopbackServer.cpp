#include "LoopbackServer.h"

#include "Platform/ReplyBody.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Only the header is lowered, so `value` must be given in lower case.
bool hasHeaderValue(const RecordedRequest &r, const QByteArray &name, const QByteArray &value)
{
    return r.header(name).toLower().contains(value);
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Stored names were lowered when parsed, so lowering the wanted one makes the match ignore
    // case. The first of repeated headers wins.
    const QByteArray wanted = name.toLower();
    for (const auto &h : headers)
        if (h.first == wanted)
            return h.second;
    return {};
}

ScriptedReply ScriptedReply::text(QByteArray body, QByteArray contentType, int status)
{
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.headers.append({ "Content-Type", std::move(contentType) });
    return r;
}

ScriptedReply ScriptedReply::audio(qsizetype bytes)
{
    // Pads or cuts to the exact size: 5 gives "ID3aa" and 2 gives "ID".
    return text(QByteArray("ID3").leftJustified(bytes, 'a', true), "audio/mpeg");
}

LoopbackServer::LoopbackServer(bool ownThread)
{
    auto listen = [this] {
        m_server = new QTcpServer;
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { onNewConnection(); });
        // Port 0 lets the system pick a free port, so servers in parallel tests don't collide.
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            qFatal("loopback server: cannot listen on 127.0.0.1");
        m_port = m_server->serverPort();
    };
    if (!ownThread) {
        listen();
        return;
    }
    m_thread = new QThread;
    m_thread->start();
    // A throwaway object living on the new thread makes `listen` run there, which gives the server
    // and its sockets that thread's event loop.
    QObject context;
    context.moveToThread(m_thread);
    // Blocks until the server listens, so url() has its port once the constructor returns.
    QMetaObject::invokeMethod(&context, listen, Qt::BlockingQueuedConnection);
}

LoopbackServer::~LoopbackServer()
{
    if (m_thread) {
        QObject context;
        context.moveToThread(m_thread);
        // The server and the sockets it parents must be deleted on their own thread, while its
        // event loop still runs. The blocking call would deadlock if the destructor itself ran on
        // that thread.
        QMetaObject::invokeMethod(
            &context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    } else {
        delete m_server;
    }
}

QUrl LoopbackServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery));
}

void LoopbackServer::route(const QString &path, ScriptedReply reply)
{
    route(path, [reply](const RecordedRequest &) { return reply; });
}

void LoopbackServer::route(const QString &path, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    // A path routed again gets the new handler in place, so a test can change an answer midway.
    for (auto &r : m_routes) {
        if (r.first == path) {
            r.second = std::move(handler);
            return;
        }
    }
    m_routes.append({ path, std::move(handler) });
}

QList<RecordedRequest> LoopbackServer::requests() const
{
    // Returns a copy, so the caller can go through it while more requests arrive.
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int LoopbackServer::requestCount(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    if (path.isEmpty())
        return int(m_requests.size());
    return int(
        std::count_if(m_requests.begin(), m_requests.end(), [&](const RecordedRequest &r) { return r.path == path; }));
}

void LoopbackServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

void LoopbackServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so all are taken.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setProperty("tuvoPending", QVariant::fromValue(QByteArray()));
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onReadyRead(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackServer::onReadyRead(QTcpSocket *socket)
{
    // A read can end mid-request or hold several requests. The loop handles each whole one and
    // stores the rest on the socket for the next read.
    QByteArray buffer = socket->property("tuvoPending").toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        RecordedRequest request;
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        // "/search?term=x" gives the path "/search", which routes match on, and the query term=x.
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        request.path = target.path(QUrl::FullyEncoded);
        request.query = QUrlQuery(target.query(QUrl::FullyEncoded));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Lines were split at '\n', so trimming also removes the '\r'.
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({ line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed() });
        }
        qsizetype consumed = headerEnd + 4;
        if (hasHeaderValue(request, "transfer-encoding", "chunked")) {
            QByteArray body;
            qsizetype at = consumed;
            bool complete = false;
            for (;;) {
                const qsizetype lineEnd = buffer.indexOf("\r\n", at);
                if (lineEnd < 0)
                    break;
                bool ok = false;
                const qsizetype size = buffer.mid(at, lineEnd - at).trimmed().toLongLong(&ok, 16);
                // Waits for the chunk's data and its closing line break. In
                // "5\r\nhello\r\n0\r\n\r\n" the first size line ends at 1, the data starts at 3
                // and the next chunk at 10.
                if (!ok || buffer.size() < lineEnd + 2 + size + 2)
                    break;
                if (size == 0) {
                    at = lineEnd + 4;
                    complete = true;
                    break;
                }
                body += buffer.mid(lineEnd + 2, size);
                at = lineEnd + 2 + size + 2;
            }
            // Nothing has been removed from the buffer yet, so the request is parsed again from
            // its first line when more bytes come.
            if (!complete)
                break;
            request.body = body;
            consumed = at;
        } else {
            // A missing header reads as 0, so a plain GET is complete at its blank line.
            const qsizetype length = request.header("content-length").toLongLong();
            if (buffer.size() < consumed + length)
                break;
            request.body = buffer.mid(consumed, length);
            consumed += length;
        }
        buffer.remove(0, consumed);
        {
            // Recorded before the answer goes out, so a client holding its reply finds the request
            // listed. The lock ends before respond(), which takes the same mutex.
            QMutexLocker lock(&m_mutex);
            m_requests.append(request);
        }
        respond(socket, request);
    }
    socket->setProperty("tuvoPending", QVariant::fromValue(buffer));
}

void LoopbackServer::respond(QTcpSocket *socket, const RecordedRequest &request)
{
    // The handler is copied out and called without the lock, so it may itself call route() or
    // requests().
    Handler handler;
    {
        QMutexLocker lock(&m_mutex);
        for (const auto &r : m_routes)
            if (r.first == request.path)
                handler = r.second;
    }
    const ScriptedReply reply = handler ? handler(request) : ScriptedReply::text("not found", "text/plain", 404);

    // The socket can close during a delay; the guard then turns null and nothing is written.
    QPointer<QTcpSocket> guard(socket);
    // The answer to a HEAD announces the body it would send, and sends none.
    auto send = [this, guard, reply, headOnly = request.method == "HEAD"] {
        if (!guard)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
        for (const auto &h : reply.headers)
            head += h.first + ": " + h.second + "\r\n";
        // The order decides how the client finds the body's end: chunks first, then a scripted
        // length that may differ from the real one, then the true length, and otherwise the
        // closing of the connection.
        if (reply.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (reply.announcedLength >= 0)
            head += "Content-Length: " + QByteArray::number(reply.announcedLength) + "\r\n";
        else if (reply.contentLength)
            head += "Content-Length: "
                + QByteArray::number(reply.streamedLength > 0 ? reply.streamedLength : reply.body.size()) + "\r\n";
        else
            head += "Connection: close\r\n";
        head += "\r\n";
        guard->write(head);
        if (headOnly)
            return;
        if (reply.streamedLength > 0) {
            // The body starts once the thread the server was made on (the client's) has handled what it had
            // queued when the request came. Qt starts a transfer inside get() and takes a read limit only
            // after it, so over loopback a body could otherwise pour in while a busy machine holds the client
            // between the two, and Qt never limits that transfer after all; a peer across a network answers
            // a round trip later.
            QMetaObject::invokeMethod(
                this,
                [this, guard, reply] {
                    // Hops back to the socket's thread, the only one that may write to it.
                    if (guard)
                        QMetaObject::invokeMethod(guard, [this, guard, reply] { stream(guard, reply); });
                },
                Qt::QueuedConnection);
        } else
            writeBody(guard, std::make_shared<QByteArray>(reply.body), 0, reply);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, send);
    else
        send();
}

// Generates `streamedLength` bytes by repeating one piece, and writes the next piece only after
// the socket has passed on the last, so a large body never sits in memory whole.
void LoopbackServer::stream(QTcpSocket *socket, const ScriptedReply &reply)
{
    static constexpr qint64 kPiece = 64 * 1024;
    QByteArray piece;
    // Repeats the body to fill the piece: "abc" grows to 65538 bytes and is cut to 65536. With no
    // body it is spaces.
    while (piece.size() < kPiece)
        piece += reply.body.isEmpty() ? QByteArray(" ") : reply.body;
    piece.truncate(kPiece);
    // Shared, because the connection and each timer hold their own copy of `more`.
    auto sent = std::make_shared<qint64>(0);
    auto more = [this, socket, sent, piece, reply] {
        // bytesWritten can fire for part of a piece, so this waits until the socket's buffer is
        // empty; the second test ends the transfer.
        if (socket->bytesToWrite() > 0 || *sent >= reply.streamedLength)
            return;
        // A length of 100000 goes out as 65536 and then 34464 bytes.
        const QByteArray part = piece.left(qMin(kPiece, reply.streamedLength - *sent));
        *sent += part.size();
        // Counts body bytes handed to the socket, without chunk framing; the client may not have
        // read them yet.
        m_streamed += part.size();
        socket->write(reply.chunked ? QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n" : part);
        if (*sent < reply.streamedLength)
            return;
        if (reply.chunked)
            socket->write("0\r\n\r\n");
        else if (!reply.contentLength)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket, more, pause = reply.chunkDelayMs] {
        if (pause > 0)
            QTimer::singleShot(pause, socket, more);
        else
            more();
    });
    // Writes the first piece; bytesWritten drives the rest.
    more();
}

// Writes one piece from `offset` and schedules itself for the next. The body is held by a shared
// pointer, so the steps pass it on without copying the bytes.
void LoopbackServer::writeBody(
    QTcpSocket *socket, std::shared_ptr<QByteArray> body, qint64 offset, const ScriptedReply &reply)
{
    const qint64 total = body->size();
    const qint64 limit = reply.dropAfter >= 0 ? qMin(reply.dropAfter, total) : total;
    // Without a chunk size everything left goes at once. With 65536, a body of 150000 bytes ends
    // its pieces at 65536, 131072 and 150000, with a delay before the second and third.
    const qint64 piece = reply.chunkSize > 0 ? reply.chunkSize : qMax<qint64>(1, limit - offset);
    const qint64 end = qMin(limit, offset + piece);
    if (end > offset) {
        const QByteArray part = body->mid(offset, end - offset);
        if (reply.chunked)
            socket->write(QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n");
        else
            socket->write(part);
    }
    if (end < limit) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.chunkDelayMs, socket, [this, guard, body, end, reply] {
            if (guard)
                writeBody(guard, body, end, reply);
        });
        return;
    }
    // abort() throws away unsent data, so flush() first pushes out what it can. A drop point at or
    // past the body's end counts as an ordinary finish.
    if (reply.dropAfter >= 0 && reply.dropAfter < total) {
        socket->flush();
        socket->abort();
        return;
    }
    if (reply.chunked)
        socket->write("0\r\n\r\n");
    // Closing marks the end when no length was sent, and lets the client notice when an announced
    // length was larger than the body.
    if (!reply.chunked && (!reply.contentLength || reply.announcedLength >= 0))
        socket->disconnectFromHost();
}

namespace {
// The largest buffer the kernel grows a TCP socket's `sysctl` (tcp_rmem or tcp_wmem) to.
qint64 kernelBufferMax(const char *sysctl)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/") + QLatin1String(sysctl));
    // The file holds minimum, default and maximum, separated by whitespace. Where it can't be
    // read, as off Linux, the result is 0.
    const QList<QByteArray> sizes
        = file.open(QIODevice::ReadOnly) ? file.readAll().simplified().split(' ') : QList<QByteArray> {};
    return sizes.size() == 3 ? sizes[2].toLongLong() : 0;
}
} // namespace

qint64 LoopbackServer::inFlightBytes()
{
    // Adds up where sent bytes can wait before the client's code takes them: the reply's read
    // buffer, both kernel socket buffers and 1 MiB of slack.
    return ReplyBody::kReadBufferBytes + (1LL << 20) + kernelBufferMax("tcp_rmem") + kernelBufferMax("tcp_wmem");
}

// Runs an event loop on the calling thread until `done` holds or 60 seconds pass. `done` is called
// about every 10 ms and once more for the result, so it must bear repeated calls.
bool LoopbackServer::runUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(60'000);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(10);
    if (!done())
        loop.exec();
    return done();
}

quint16 LoopbackServer::closedPort()
{
    QTcpServer probe;
    // The probe stops listening on return, so connections to the port are refused as long as
    // nobody else takes it; 0 means no port was found.
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}
