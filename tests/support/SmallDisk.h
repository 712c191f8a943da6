#pragma once

#include "TempDataDirs.h"

#include <QString>
#include <QtTest>

// A file system of a test's own: a tmpfs of a given size mounted over a folder, in a mount namespace private
// to the test program, so that filling it touches nothing else on the machine and a full disk is a real
// one (SQLite meets ENOSPC as it would on the user's disk). The namespace is entered before the program
// starts any thread (TUVO_TEST_MAIN_WITH_SMALL_DISKS); where the system refuses it, available() is false.
class SmallDisk
{
public:
    // A private mount namespace for this process (and a user namespace of its own when not run as root).
    static void enterPrivateMounts();
    static bool available();

    SmallDisk(const QString &folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &folder() const { return m_folder; }
    // Takes every byte left with a file of its own, as another program filling the disk would.
    void fill();
    // Gives the bytes fill() took back.
    void release();

private:
    QString m_folder;
    QString m_filler;
    bool m_mounted = false;
};

// A file or folder made read-only for this process and the programs it starts, as one of another user
// is: a read-only bind mount over itself, so that even root cannot write it (a file's folder stays
// writable).
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString &path);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount &) = delete;
    ReadOnlyMount &operator=(const ReadOnlyMount &) = delete;

    bool mounted() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};

#define TUVO_TEST_MAIN_WITH_SMALL_DISKS(TestObject) TUVO_TEST_MAIN_PREPARED(TestObject, SmallDisk::enterPrivateMounts())

// Declares SmallDisk `disk`, and skips the test where none can be mounted.
#define TUVO_SMALL_DISK(disk, folder, bytes)                                                                           \
    SmallDisk disk(folder, bytes);                                                                                     \
    if (!disk.mounted())                                                                                               \
        QSKIP("a small disk needs a mount namespace of its own");
