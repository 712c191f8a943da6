/*
 * Redirects the XDG variables into the object's temporary folder and puts the earlier values back
 * on destruction.
 */
#include "TempDataDirs.h"

#include <QDir>
#include <QFile>

namespace {
const char *const kVariables[3] = { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" };
}

TempDataDirs::TempDataDirs()
{
    const QString folders[3] = { dataHome(), cacheHome(), configHome() };
    for (int i = 0; i < 3; ++i) {
        m_saved[i] = qgetenv(kVariables[i]);
        QDir().mkpath(folders[i]);
        qputenv(kVariables[i], folders[i].toUtf8());
    }
    // The desktop's documents folder, where save dialogs open, is a temporary one too.
    QDir().mkpath(documents());
    // Qt looks up the documents folder in this file under XDG_CONFIG_HOME.
    QFile userDirs(QDir(configHome()).filePath(QStringLiteral("user-dirs.dirs")));
    if (userDirs.open(QIODevice::WriteOnly))
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
}

TempDataDirs::~TempDataDirs()
{
    for (int i = 0; i < 3; ++i) {
        // isEmpty() covers an unset variable and an empty one, which the XDG rules treat alike.
        if (m_saved[i].isEmpty())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], m_saved[i]);
    }
}
