#pragma once

#include <QString>
#include <QtTest>

// A folder on a file system that really fills up: a tmpfs of `bytes` mounted over `folder` (made if
// missing) for as long as this lives. Mounting takes root, as the suite has on CI; elsewhere the test
// runs again in a child of its own inside a user and mount namespace (`unshare -Urm`), where it may.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const QString &folder() const { return m_folder; }

    struct Rerun
    {
        bool passed = false;
        bool skipped = false; // neither mounting nor a namespace is allowed here
        QString message;
    };
    // Runs the current test function (and data row) again in a namespace child, and gives its outcome.
    static Rerun rerunInNamespace();

private:
    QString m_folder;
    bool m_mounted = false;
};

// Declares SmallDisk `disk`; where it cannot be mounted, the test function runs again in a namespace child
// instead and ends here with the child's outcome.
#define TUVO_SMALL_DISK(disk, folder, bytes)                                                                           \
    SmallDisk disk(folder, bytes);                                                                                     \
    if (!disk.mounted()) {                                                                                             \
        const SmallDisk::Rerun rerun = SmallDisk::rerunInNamespace();                                                  \
        if (rerun.skipped)                                                                                             \
            QSKIP(qPrintable(rerun.message));                                                                          \
        QVERIFY2(rerun.passed, qPrintable(rerun.message));                                                             \
        return;                                                                                                        \
    }
