#include "Platform/FileFailure.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

FileFailure::FileFailure(Kind kind, QString path, QString detail)
    : m_kind(kind), m_path(std::move(path)), m_detail(std::move(detail))
{
}

FileFailure FileFailure::fromErrno(int error, const QString &path)
{
    const QString detail = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FileFailure(Kind::DiskFull, path, detail);
    case EROFS:
        return FileFailure(Kind::ReadOnly, path, detail);
    case EACCES:
    case EPERM:
        return FileFailure(Kind::NoPermission, path, detail);
    default:
        return FileFailure(Kind::Other, path, detail);
    }
}

QString FileFailure::reason() const
{
    switch (m_kind) {
    case Kind::DiskFull:
        return QCoreApplication::translate("FileFailure", "the disk is full");
    case Kind::ReadOnly:
        return QCoreApplication::translate("FileFailure", "the disk is read-only");
    case Kind::NoPermission:
        return QCoreApplication::translate("FileFailure", "there is no permission to write there");
    case Kind::Other:
        break;
    }
    // The system's words, as a phrase to follow a colon.
    QString phrase = m_detail;
    if (!phrase.isEmpty())
        phrase[0] = phrase[0].toLower();
    return phrase;
}

QString FileFailure::description() const
{
    return QCoreApplication::translate("FileFailure", "Couldn't write \"%1\": %2.")
        .arg(QFileInfo(m_path).fileName(), reason());
}
