#include "Platform/DataPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DataPaths::dataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Tuvo"));
}

QString DataPaths::storeFile()
{
    return QDir(dataFolder()).filePath(QStringLiteral("Tuvo.store"));
}

QString DataPaths::audioFolder()
{
    return QDir(dataFolder()).filePath(QStringLiteral("Audio"));
}

QString DataPaths::modelsFolder()
{
    return QDir(dataFolder()).filePath(QStringLiteral("Orvane"));
}

QString DataPaths::urlCacheFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("tuvo-url-cache"));
}

QString DataPaths::documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
