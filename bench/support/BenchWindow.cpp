/*
 * Lets a benchmark run the program against private folders and measure it: Folders redirects the
 * XDG paths, and the free functions wait for a frame, read processor time and look up items.
 */
#include "BenchWindow.h"

#include "BenchLibrary.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <ctime>

namespace BenchWindow {

void waitForFrame(QQuickWindow *window)
{
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    // With the loop as its context the timer dies with it, so a frame that comes first leaves no
    // late quit behind.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    window->requestUpdate();
    loop.exec();
}

double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

Folders::Folders()
{
    for (const char *name : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        const QString dir = m_dirs.filePath(QString::fromLatin1(name));
        QDir().mkpath(dir);
        qputenv(name, dir.toUtf8());
    }
}

void Folders::linkLargeLibrary() const
{
    const QString store = m_dirs.filePath(QStringLiteral("XDG_DATA_HOME/Tuvo/Tuvo.store"));
    QDir().mkpath(QFileInfo(store).path());
    // Linking avoids copying the big file, but whatever is written through the link reaches the
    // library that later runs share.
    QFile::link(BenchLibrary::path(), store);
}

} // namespace BenchWindow
