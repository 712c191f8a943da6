/*
 * Writes a file through a partial file beside it and renames that into place once complete. The
 * calls run open(), write() as often as needed, then commit(); m_fd is the state they share, with
 * -1 meaning closed. A failing step returns false and leaves its reason in failure(). Going out of
 * scope without a commit ends in close(), which keeps a resumable partial file and removes any
 * other.
 */
#include "Platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

WholeFile::WholeFile(QString path, bool ownerOnly) : m_path(std::move(path)), m_ownerOnly(ownerOnly)
{
}

WholeFile::~WholeFile()
{
    close();
}

// Does nothing after commit(), which leaves m_fd at -1 whether it succeeded or not.
void WholeFile::close()
{
    if (!isOpen())
        return;
    if (m_resumable)
        closeQuietly();
    else
        discard();
}

QString WholeFile::resumablePartialPath(const QString &path)
{
    return path + QStringLiteral(".part");
}

bool WholeFile::fail(int error)
{
    m_failure = FileFailure::fromErrno(error, m_path);
    return false;
}

void WholeFile::closeQuietly()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool WholeFile::makeFolder()
{
    // Unlike QDir::mkpath, this says why a folder could not be made.
    std::error_code made;
    std::filesystem::create_directories(QFile::encodeName(QFileInfo(m_path).absolutePath()).toStdString(), made);
    return !made || fail(made.value());
}

bool WholeFile::open(bool resumable)
{
    m_resumable = resumable;
    m_failure.reset();
    // The process's umask narrows 0666 further: 022 makes it 0644.
    const mode_t mode = m_ownerOnly ? 0600 : 0666;
    if (resumable) {
        m_partial = resumablePartialPath(m_path);
        m_fd = ::open(QFile::encodeName(m_partial).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, mode);
    } else {
        // A name of its own, so two writes of one path never share their partial file.
        for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
            m_partial
                = m_path + u'.' + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
            // O_EXCL makes an existing name fail with EEXIST, the one error worth another random
            // name.
            m_fd = ::open(QFile::encodeName(m_partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
    }
    if (m_fd < 0)
        return fail(errno);
    struct stat info;
    if (::fstat(m_fd, &info) != 0) {
        // Saved first, because the calls inside discard() may overwrite errno.
        const int error = errno;
        discard();
        return fail(error);
    }
    // Bytes kept from a cut write count from the start, so the caller can read size() to learn
    // where to continue.
    m_size = info.st_size;
    return true;
}

bool WholeFile::write(QByteArrayView bytes)
{
    if (!isOpen())
        return fail(EBADF);
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // The system may take fewer bytes than offered: if 60 of 100 are written, the loop goes on
        // with the other 40.
        const ssize_t written = ::write(m_fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // A short write is how the system says the disk filled up after part of the bytes.
        if (written == 0)
            return fail(ENOSPC);
        at += written;
        left -= written;
        m_size += written;
    }
    return true;
}

bool WholeFile::restart()
{
    if (!isOpen())
        return fail(EBADF);
    if (::ftruncate(m_fd, 0) != 0)
        return fail(errno);
    m_size = 0;
    return true;
}

bool WholeFile::commit()
{
    if (!isOpen())
        return fail(EBADF);
    // Some file systems report a full disk only when the bytes held back in memory reach it.
    if (::fdatasync(m_fd) != 0) {
        const int error = errno;
        discard();
        return fail(error);
    }
    const int fd = m_fd;
    // Cleared before closing, so a failed close is not followed by a second one on a number that
    // may already belong to another file.
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        QFile::remove(m_partial);
        return fail(error);
    }
    // Both names are in one folder, so rename() swaps the file in as one step and readers see the
    // old or the new one.
    if (std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_path).constData()) != 0) {
        const int error = errno;
        QFile::remove(m_partial);
        return fail(error);
    }
    return true;
}

// Also works after close(), since m_partial keeps its path.
void WholeFile::discard()
{
    closeQuietly();
    if (!m_partial.isEmpty())
        QFile::remove(m_partial);
}
