/*
 * Enters a private mount namespace and mounts size-limited tmpfs folders and read-only bind mounts
 * inside it. enterPrivateMounts() has to run before either class is constructed, since both
 * constructors mount only if the flag it sets is true. Each object notes whether its mount
 * succeeded, and its destructor detaches only then.
 */
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool s_available = false;

bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    // The kernel accepts an id map in one write only, so a short count is a failure.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

} // namespace

void SmallDisk::enterPrivateMounts()
{
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    bool entered = uid == 0 && unshare(CLONE_NEWNS) == 0;
    // Linux refuses a new user namespace to a process with several threads. Without privileges,
    // setgroups must also be denied before gid_map can be written.
    if (!entered && unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
        // Root within the namespace, so that it may mount; files made keep the real owner outside.
        entered = writeProcFile("/proc/self/setgroups", "deny")
            && writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
            && writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
    }
    // Nothing mounted from here on reaches the rest of the machine.
    s_available = entered && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool SmallDisk::available()
{
    return s_available;
}

SmallDisk::SmallDisk(const QString &folder, qint64 bytes)
    : m_folder(folder), m_filler(QDir(folder).filePath(QStringLiteral(".filler")))
{
    if (!s_available || !QDir().mkpath(folder))
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    m_mounted
        = mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    const int fd = ::open(QFile::encodeName(m_filler).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return;
    // Large blocks while they fit, then ever smaller ones down to the last byte.
    const QByteArray block(1 << 20, 'f');
    // An error or a short write ends the loop for that size; halving goes from 1048576 down to 1,
    // and then 0 stops it.
    for (qsizetype size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.constData(), size_t(size)) == size) { }
    ::close(fd);
}

void SmallDisk::release()
{
    QFile::remove(m_filler);
}

ReadOnlyMount::ReadOnlyMount(const QString &path) : m_path(path)
{
    const QByteArray file = QFile::encodeName(path);
    m_mounted = SmallDisk::available() && mount(file.constData(), file.constData(), nullptr, MS_BIND, nullptr) == 0;
    // The first bind call ignores MS_RDONLY, so a remount has to set it. If that fails, the
    // writable bind is detached, so mounted() is true only for a read-only mount.
    if (m_mounted && mount(nullptr, file.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        umount2(file.constData(), MNT_DETACH);
        m_mounted = false;
    }
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (m_mounted)
        umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
}
