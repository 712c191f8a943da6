#pragma once

#include "Platform/FileFailure.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

// A file that counts only once every byte of it is on disk. The bytes go to a partial file beside it, and
// commit() puts the file under its name only after every write, the sync to disk and the close succeeded;
// until then the name shows the file as it was, or nothing. Every call is checked at the system, so a
// disk that fills up on the last bytes is a failure and says so, never a short file under the name.
//
// A resumable write keeps its partial file ("<path>.part") when it is cut, and the next resumable write
// of the same path continues after those bytes. Every other partial file is removed unless committed.
// Used from one thread at a time.
class WholeFile
{
public:
    // `ownerOnly`: the file is readable by its owner alone (it holds what the user's own files hold).
    explicit WholeFile(QString path, bool ownerOnly = false);
    ~WholeFile();
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // Makes the file's folder, with any missing above it.
    bool makeFolder();
    // Opens the partial file: empty, or with `resumable` after what a cut write left.
    bool open(bool resumable = false);
    bool isOpen() const { return m_fd >= 0; }
    // The bytes in the partial file so far, those kept from before included.
    qint64 size() const { return m_size; }
    bool write(QByteArrayView bytes);
    // Drops what the partial file holds and starts it over.
    bool restart();
    bool commit();
    // Leaves the file as it was: a resumable partial file stays for the next write, any other goes.
    void close();
    // Removes the partial file, a resumable one too.
    void discard();

    const QString &path() const { return m_path; }
    const std::optional<FileFailure> &failure() const { return m_failure; }

    static QString resumablePartialPath(const QString &path);

private:
    bool fail(int error);
    void closeQuietly();

    QString m_path;
    QString m_partial;
    bool m_ownerOnly;
    bool m_resumable = false;
    int m_fd = -1;
    qint64 m_size = 0;
    std::optional<FileFailure> m_failure;
};
