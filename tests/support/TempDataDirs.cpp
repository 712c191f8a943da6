#include "TempDataDirs.h"

#include <QDir>

namespace {
const char *const kVariables[3] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};
}

TempDataDirs::TempDataDirs()
{
    const QString folders[3] = {dataHome(), cacheHome(), configHome()};
    for (int i = 0; i < 3; ++i) {
        m_saved[i] = qgetenv(kVariables[i]);
        QDir().mkpath(folders[i]);
        qputenv(kVariables[i], folders[i].toUtf8());
    }
}

TempDataDirs::~TempDataDirs()
{
    for (int i = 0; i < 3; ++i) {
        if (m_saved[i].isEmpty())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], m_saved[i]);
    }
}
