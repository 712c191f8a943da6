/*
 * Sets up two routes per model on the loopback server: one redirects and announces hash and size,
 * the other delivers the bytes. Requests are recorded by the server, and byteRequests() picks
 * those for bytes out of that record.
 */
#include "LoopbackHub.h"

#include "Models/LocalWhisperModel.h"

#include <QCryptographicHash>

namespace {

const QString kBytes = QStringLiteral("/cdn/");

QString hubFile(const QString &modelId)
{
    return QString::fromLatin1(LocalWhisperModels::choice(LocalWhisperModels::running(modelId)).hubFile);
}
} // namespace

QString LoopbackHub::bytesPath(const QString &modelId)
{
    return kBytes + hubFile(modelId);
}

void LoopbackHub::serve(const QString &modelId, const QByteArray &bytes, const QByteArray &announced)
{
    const QString file = hubFile(modelId);
    const QByteArray sha
        = announced.isEmpty() ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() : announced;
    m_server.route(QStringLiteral("/ggerganov/whisper.cpp/resolve/main/") + file, [=](const RecordedRequest &) {
        ScriptedReply reply;
        reply.status = 302;
        // The hash is in X-Linked-Etag; a client that checked the bytes against ETag would find a
        // mismatch.
        reply.headers = { { "Location", bytesPath(modelId).toLatin1() }, { "X-Linked-Etag", '"' + sha + '"' },
            { "X-Linked-Size", QByteArray::number(bytes.size()) }, { "ETag", "\"not-the-file-hash\"" } };
        return reply;
    });
    // The handler shares `m_pace`, so a cut or delay set after serve() still takes effect, and the
    // handler can outlive the hub.
    m_server.route(bytesPath(modelId), [bytes, pace = m_pace](const RecordedRequest &request) {
        ScriptedReply reply;
        const QByteArray range = request.header("range");
        qint64 from = 0;
        // Only the open form is read: "bytes=400-" gives 400, while "bytes=0-99" leaves the offset
        // at 0.
        if (range.startsWith("bytes=") && range.endsWith('-'))
            from = range.mid(6, range.size() - 7).toLongLong();
        // With 1000 bytes and an offset of 400 the header reads "bytes 400-999/1000" and 600 bytes
        // follow.
        if (from > 0 && from < bytes.size()) {
            reply.status = 206;
            reply.headers = { { "Content-Range",
                "bytes " + QByteArray::number(from) + '-' + QByteArray::number(bytes.size() - 1) + '/'
                    + QByteArray::number(bytes.size()) } };
        }
        reply.headers.append(qMakePair(QByteArrayLiteral("Accept-Ranges"), QByteArrayLiteral("bytes")));
        reply.body = bytes.mid(from);
        // The exchange resets the cut, so it hits one answer only. It counts from the start of
        // this body, not of the file.
        reply.dropAfter = pace->cutAfter.exchange(-1);
        if (const int pause = pace->pieceDelayMs; pause > 0) {
            reply.chunkSize = 64 * 1024;
            reply.chunkDelayMs = pause;
        }
        return reply;
    });
}

QList<QByteArray> LoopbackHub::byteRequests() const
{
    QList<QByteArray> ranges;
    for (const RecordedRequest &request : m_server.requests())
        if (request.path.startsWith(kBytes))
            ranges.append(request.header("range"));
    return ranges;
}
