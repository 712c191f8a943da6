/*
 * Streams one network reply into a QSaveFile and reports the outcome once. The transfer owns
 * itself: start creates it, and finish, where each ending leads, schedules its deletion. Bad
 * status, write error, cancel and deadline each set a flag and then abort the reply; onFinished
 * reads those flags to tell the causes apart. The destination gets its content only on commit, so
 * a failed transfer leaves no partial file there.
 */
#include "Transcription/FileTransfer.h"

#include "Platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// 1 MiB, both the most the reply may buffer and the most read at once, so memory stays bounded
// however large the file is.
constexpr qint64 kReadBuffer = 1 << 20;
}

FileTransfer *FileTransfer::start(QNetworkAccessManager *manager, const QUrl &url, const QString &destination,
    Progress progress, Completion done, Limits limits, Clock *clock)
{
    auto *transfer = new FileTransfer;
    transfer->m_progress = std::move(progress);
    transfer->m_done = std::move(done);
    transfer->m_clock = clock ? clock : Clock::system();

    QDir().mkpath(QFileInfo(destination).absolutePath());
    transfer->m_file = std::make_unique<QSaveFile>(destination);
    if (!transfer->m_file->open(QIODevice::WriteOnly)) {
        const QString reason = transfer->m_file->errorString();
        // Queued, so `done` doesn't run before the caller has the returned pointer. The transfer
        // has no reply in this case, which is why cancel and finish test m_reply.
        QMetaObject::invokeMethod(
            transfer, [transfer, reason] { transfer->finish(AudioJobError::of(AudioJobError::File, reason)); },
            Qt::QueuedConnection);
        return transfer;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Tuvo/0.1 (macOS)"));
    // Ends a transfer on which no bytes move for this long. The deadline scheduled below limits
    // the whole transfer, however steadily it runs.
    request.setTransferTimeout(int(limits.requestTimeoutMs));
    // Audio and model files are far bigger than anything worth keeping in the page cache.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = manager->get(request);
    reply->setReadBufferSize(kReadBuffer);
    transfer->m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, transfer, &FileTransfer::onReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, transfer, [transfer](qint64 received, qint64 total) {
        if (transfer->m_progress && !transfer->m_badStatus && !transfer->m_finished)
            transfer->m_progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, transfer, &FileTransfer::onFinished);
    transfer->m_deadline = transfer->m_clock->schedule(limits.resourceTimeoutMs, transfer, [transfer] {
        // The timer has fired, so finish must not cancel it. Both fields are set before abort,
        // which emits finished and so runs onFinished before it returns.
        transfer->m_deadline = 0;
        transfer->m_timedOut = true;
        if (transfer->m_reply)
            transfer->m_reply->abort();
    });
    return transfer;
}

void FileTransfer::cancel()
{
    if (m_finished)
        return;
    // Set before abort, because onFinished runs inside that call and reads it.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
    else
        finish(AudioJobError::of(AudioJobError::Cancelled));
}

bool FileTransfer::statusIsBad() const
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Non-HTTP schemes carry no status; an HTTP reply must be 2xx to be the file asked for.
    return status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
}

void FileTransfer::onReadyRead()
{
    if (m_badStatus || m_writeError)
        return;
    // The status is checked before anything is written, so the body of an error page never reaches
    // the file.
    if (statusIsBad()) {
        m_badStatus = true;
        m_reply->abort();
        return;
    }
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(kReadBuffer);
        // A short write, as on a full disk, ends the transfer. The reason is stored before abort,
        // since finish then lets go of the file.
        if (m_file->write(chunk) != chunk.size()) {
            m_writeError = AudioJobError::of(AudioJobError::File, m_file->errorString());
            m_reply->abort();
            return;
        }
    }
}

void FileTransfer::onFinished()
{
    // Fetches what is still buffered when the reply ends. This can itself set m_badStatus or
    // m_writeError, so both are tested after it.
    if (!m_badStatus && !m_writeError && m_reply->error() == QNetworkReply::NoError)
        onReadyRead();
    const QNetworkReply::NetworkError code = m_reply->error();
    // The transfer's own reasons come before the network code. An abort leaves
    // OperationCanceledError in the reply, so a failed write would otherwise be reported as a
    // time-out.
    if (m_writeError)
        return finish(m_writeError);
    if (m_badStatus || statusIsBad()) {
        AudioJobError e = AudioJobError::of(AudioJobError::BadStatus);
        e.httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return finish(e);
    }
    if (m_cancelled)
        return finish(AudioJobError::of(AudioJobError::Cancelled));
    if (code != QNetworkReply::NoError) {
        AudioJobError e = AudioJobError::of(AudioJobError::Network, m_reply->errorString());
        // Qt reports its own time-outs as a cancel; only cancel() means the user asked for it.
        e.network = (code == QNetworkReply::OperationCanceledError || m_timedOut) ? QNetworkReply::TimeoutError : code;
        return finish(e);
    }
    // Only here does the finished file take its place at the destination; this step can fail too.
    if (!m_file->commit())
        return finish(AudioJobError::of(AudioJobError::File, m_file->errorString()));
    finish(std::nullopt);
}

void FileTransfer::finish(const std::optional<AudioJobError> &error)
{
    // Keeps `done` to one call, for instance when cancel comes before the queued failure from
    // start.
    if (m_finished)
        return;
    m_finished = true;
    if (m_deadline)
        m_clock->cancel(m_deadline);
    if (error && m_file)
        m_file->cancelWriting();
    // Closes the file before `done` runs, so the callback can open or move the destination.
    m_file.reset();
    if (m_reply)
        m_reply->deleteLater();
    // Deferred because finish can run inside a signal of the reply or a call of cancel, both of
    // which still use these objects.
    deleteLater();
    if (m_done)
        m_done(error);
}
