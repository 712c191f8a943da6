#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QNetworkReply;

// A reply's body, taken in as it arrives, with a cap. Qt is asked to keep at most one read buffer of the
// body unread, so it reads the network no faster than the body is taken in here, and a body that passes
// the cap (or announces a larger length) is refused at once: the reply is aborted, and what it held is
// let go. A refused body never held more than the cap and one buffer, however fast and long it came.
// A child of its reply.
class ReplyBody final : public QObject
{
public:
    static constexpr qint64 kReadBufferBytes = 256 * 1024;

    // Takes in the body of `reply` from now on; nothing else may read it. Call it before the event loop
    // runs again, so that the read buffer applies from the first byte.
    static ReplyBody *collect(QNetworkReply *reply, qint64 maxBytes);

    qint64 maxBytes() const { return m_maxBytes; }
    // The bytes taken in so far.
    qint64 size() const { return m_size; }
    // The body passed the cap, as announced or as it arrived; the reply was aborted then.
    bool tooLarge() const { return m_tooLarge; }
    // The whole body, once the reply has finished; empty when it was refused.
    QByteArray take();

private:
    ReplyBody(QNetworkReply *reply, qint64 maxBytes);
    void checkAnnounced();
    void readArrived();
    void refuse();

    QNetworkReply *m_reply;
    const qint64 m_maxBytes;
    // Pieces as they came, joined once at the end: a growing array would reserve up to twice its size.
    QList<QByteArray> m_pieces;
    qint64 m_size = 0;
    bool m_tooLarge = false;
};
