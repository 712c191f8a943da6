#pragma once

#include <QString>

// One running Tuvo per library: a lock on a file beside the store, held by the process that has the library
// open and written with its process id. The system lets go of it when that process ends, however it ends,
// so a copy that crashed leaves nothing that keeps the next start out.
class LibraryLock
{
public:
    enum class State { Held, HeldByOther, Unavailable };

    explicit LibraryLock(const QString &storePath);
    ~LibraryLock();
    LibraryLock(const LibraryLock &) = delete;
    LibraryLock &operator=(const LibraryLock &) = delete;

    // Held: this process has the library from now on. HeldByOther: another running copy has it (holder()
    // names it once that copy has written its id). Unavailable: the lock file cannot be made (a folder
    // that cannot be written), so nothing is known.
    State tryLock();
    qint64 holder() const;

private:
    QString m_path;
    int m_fd = -1;
    bool m_held = false;
};
