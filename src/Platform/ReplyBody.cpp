#include "Platform/ReplyBody.h"

#include <QNetworkReply>

ReplyBody *ReplyBody::collect(QNetworkReply *reply, qint64 maxBytes)
{
    return new ReplyBody(reply, maxBytes);
}

ReplyBody::ReplyBody(QNetworkReply *reply, qint64 maxBytes) : QObject(reply), m_reply(reply), m_maxBytes(maxBytes)
{
    reply->setReadBufferSize(kReadBufferBytes);
    // A request with a body starts only once the event loop runs, and the size set before that never
    // reaches the transfer: it is set again once the transfer exists.
    QMetaObject::invokeMethod(
        this, [reply] { reply->setReadBufferSize(kReadBufferBytes); }, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyBody::checkAnnounced);
    connect(reply, &QNetworkReply::readyRead, this, &ReplyBody::readArrived);
}

void ReplyBody::checkAnnounced()
{
    if (!m_tooLarge && m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_maxBytes)
        refuse();
}

void ReplyBody::readArrived()
{
    while (!m_tooLarge && m_reply->bytesAvailable() > 0) {
        // Sized to what is there: a read of a fixed size keeps that much room however little it got.
        QByteArray piece = m_reply->read(m_reply->bytesAvailable());
        m_size += piece.size();
        m_pieces.append(std::move(piece));
        if (m_size > m_maxBytes)
            refuse();
    }
}

void ReplyBody::refuse()
{
    m_tooLarge = true;
    m_pieces.clear();
    m_size = 0;
    m_reply->abort();
}

QByteArray ReplyBody::take()
{
    // An aborted reply is closed, and reading it would only warn.
    if (m_reply->isOpen())
        readArrived();
    if (m_tooLarge)
        return {};
    if (m_pieces.size() == 1) {
        m_size = 0;
        return m_pieces.takeFirst();
    }
    QByteArray body;
    body.reserve(m_size);
    for (const QByteArray &piece : std::as_const(m_pieces))
        body += piece;
    m_pieces.clear();
    m_size = 0;
    return body;
}
