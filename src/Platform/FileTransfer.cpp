#include "Platform/FileTransfer.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace {

constexpr qint64 kReadBytes = 1 << 20;

// The first byte and the whole length of "bytes <first>-<last>/<length>"; the length is -1 when the
// server gives "*".
std::optional<std::pair<qint64, qint64>> contentRange(const QByteArray &header)
{
    static const QRegularExpression shape(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = shape.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch())
        return std::nullopt;
    const QString length = match.captured(3);
    return std::pair { match.captured(1).toLongLong(), length == u'*' ? qint64(-1) : length.toLongLong() };
}

bool keepsPartial(WebFailure::Kind kind)
{
    // Bytes of the wrong answer are worth nothing to the next try.
    using K = WebFailure::Kind;
    return kind != K::BadStatus && kind != K::WrongContent && kind != K::BadReply && kind != K::BadAddress;
}

} // namespace

FileTransfer::FileTransfer(
    const WebRequest &request, const QString &destination, Progress progress, WebRequest::Done done, Options options)
    : WebExchange(request, nullptr),
      m_file(destination),
      m_progress(std::move(progress)),
      m_done(std::move(done)),
      m_options(std::move(options))
{
}

FileTransfer *FileTransfer::start(
    const WebRequest &request, const QString &destination, Progress progress, WebRequest::Done done, Options options)
{
    auto *transfer = new FileTransfer(request, destination, std::move(progress), std::move(done), std::move(options));
    if (transfer->m_file.makeFolder() && transfer->m_file.open(transfer->m_options.resumable)) {
        transfer->m_resumeFrom = transfer->m_file.size();
        // Kept bytes were only ever written once their start had passed the check.
        transfer->m_startChecked = !transfer->m_options.acceptsStart || transfer->m_resumeFrom > 0;
    } else {
        transfer->refuse(WebFailure::file(*transfer->m_file.failure()));
    }
    transfer->send("GET");
    return transfer;
}

void FileTransfer::cancel()
{
    stop(WebFailure::of(WebFailure::Kind::Cancelled));
}

void FileTransfer::prepare(QNetworkRequest &request)
{
    // Audio and model files are far bigger than anything worth keeping in the cache, and a range of one
    // must come from the server.
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The length announced is then the file's own, which the bytes written must reach.
    request.setRawHeader("Accept-Encoding", "identity");
    if (m_resumeFrom > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_resumeFrom) + '-');
}

void FileTransfer::started()
{
    reply()->setReadBufferSize(kReadBytes);
    connect(reply(), &QNetworkReply::metaDataChanged, this, &FileTransfer::onArrived);
    connect(reply(), &QNetworkReply::readyRead, this, &FileTransfer::onArrived);
}

void FileTransfer::onArrived()
{
    if (const std::optional<WebFailure> refused = takeBytes())
        stop(*refused);
}

std::optional<WebFailure> FileTransfer::takeHead()
{
    if (m_headTaken)
        return std::nullopt;
    const QVariant code = reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = code.toInt();
    // No head yet, or the head of a redirect that is being followed.
    if (!code.isValid() || (status >= 300 && status <= 399))
        return std::nullopt;
    m_headTaken = true;
    if (status < 200 || status > 299)
        return WebFailure::badStatus(status);
    const QVariant length = reply()->header(QNetworkRequest::ContentLengthHeader);
    if (status == 206) {
        const auto range = contentRange(reply()->rawHeader("Content-Range"));
        if (!range || range->first != m_resumeFrom)
            return WebFailure::of(WebFailure::Kind::BadReply);
        m_expected = range->second >= 0 ? range->second : length.isValid() ? m_resumeFrom + length.toLongLong() : -1;
        return std::nullopt;
    }
    // The whole file again: it replaces what a cut transfer had kept.
    if (m_resumeFrom > 0) {
        if (!m_file.restart())
            return WebFailure::file(*m_file.failure());
        m_resumeFrom = 0;
        m_startChecked = !m_options.acceptsStart;
    }
    m_expected = length.isValid() ? length.toLongLong() : -1;
    return std::nullopt;
}

std::optional<WebFailure> FileTransfer::takeBytes()
{
    if (std::optional<WebFailure> refused = takeHead())
        return refused;
    if (!m_headTaken)
        return std::nullopt;
    while (reply()->bytesAvailable() > 0)
        if (std::optional<WebFailure> refused = keep(reply()->read(kReadBytes)))
            return refused;
    return std::nullopt;
}

std::optional<WebFailure> FileTransfer::keep(QByteArray bytes)
{
    if (!m_startChecked) {
        m_start += bytes;
        if (m_start.size() < kStartBytes)
            return std::nullopt;
        m_startChecked = true;
        if (!m_options.acceptsStart(m_start))
            return WebFailure::of(WebFailure::Kind::WrongContent);
        bytes = std::exchange(m_start, {});
    }
    if (!m_file.write(bytes))
        return WebFailure::file(*m_file.failure());
    if (m_progress)
        m_progress(m_file.size(), m_expected);
    return std::nullopt;
}

std::optional<WebFailure> FileTransfer::complete()
{
    if (std::optional<WebFailure> refused = takeBytes())
        return refused;
    if (!m_headTaken)
        return WebFailure::of(WebFailure::Kind::BadReply);
    if (!m_startChecked) {
        // A body shorter than the bytes the check reads: it is checked whole.
        m_startChecked = true;
        if (!m_options.acceptsStart(m_start))
            return WebFailure::of(WebFailure::Kind::WrongContent);
        if (!m_file.write(std::exchange(m_start, {})))
            return WebFailure::file(*m_file.failure());
    }
    if (m_expected >= 0 && m_file.size() != m_expected)
        return WebFailure::of(WebFailure::Kind::ConnectionLost);
    if (!m_file.commit())
        return WebFailure::file(*m_file.failure());
    return std::nullopt;
}

void FileTransfer::ended(const std::optional<WebFailure> &failure)
{
    const std::optional<WebFailure> why = failure ? failure : complete();
    if (why && !(m_options.resumable && keepsPartial(why->kind())))
        m_file.discard();
    else
        m_file.close();
    if (m_done)
        m_done(answer(why));
}
