/*
 * Takes an exclusive flock on a file beside the store and passes the owner's process id through
 * its contents. tryLock() opens the file once and can be repeated until the lock comes free.
 * holder() reads another copy's id through that same descriptor, so tryLock() comes first.
 */
#include "app/LibraryLock.h"

#include "Platform/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

LibraryLock::LibraryLock(const QString &storePath) : m_path(storePath + QStringLiteral(".lock"))
{
}

LibraryLock::~LibraryLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

LibraryLock::State LibraryLock::tryLock()
{
    if (m_held)
        return State::Held;
    if (m_fd < 0) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        // No O_TRUNC: opening must leave a running holder's id readable. O_CLOEXEC stops a program
        // started from here from keeping the lock alive.
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return State::Unavailable;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? State::HeldByOther : State::Unavailable;
    m_held = true;
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    // Without the id the lock holds all the same; a later start just cannot name this copy.
    if (::ftruncate(m_fd, 0) != 0 || ::pwrite(m_fd, pid.constData(), size_t(pid.size()), 0) != pid.size())
        qCWarning(lcApp, "the library lock %s could not be written: %s", qUtf8Printable(m_path), strerror(errno));
    return State::Held;
}

qint64 LibraryLock::holder() const
{
    if (m_held)
        return QCoreApplication::applicationPid();
    char text[32] = {};
    // The byte held back keeps the text zero-terminated: "4321\n" gives 4321, an empty file 0.
    if (m_fd < 0 || ::pread(m_fd, text, sizeof text - 1, 0) <= 0)
        return 0;
    return QByteArray(text).trimmed().toLongLong();
}
