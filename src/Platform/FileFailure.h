#pragma once

#include <QString>

// Why a file could not be written, read from the system's error number at the call that failed, so that a
// full disk says so in words (Qt's own error text for a failed last flush is "Unknown error").
class FileFailure
{
public:
    enum class Kind { DiskFull, ReadOnly, NoPermission, Other };

    // The failure of the call that just set `errno` to `error`, while writing `path`.
    static FileFailure fromErrno(int error, const QString &path);

    Kind kind() const { return m_kind; }
    const QString &path() const { return m_path; }
    // What went wrong, as a phrase to follow a colon: "the disk is full" and the like; the system's words
    // for the rest.
    QString reason() const;
    // The reason with the file it concerns: "Couldn't write "name": the disk is full."
    QString description() const;

    friend bool operator==(const FileFailure &, const FileFailure &) = default;

private:
    FileFailure(Kind kind, QString path, QString detail);

    Kind m_kind;
    QString m_path;
    QString m_detail;
};
