#pragma once

#include <QString>
#include <QTemporaryDir>

class QQuickItem;
class QQuickWindow;

namespace BenchWindow {

// Waits, spinning the event loop, until the window has swapped a frame (at most 5 s).
void waitForFrame(QQuickWindow *window);
// The item of that name anywhere under `item`, or null.
QQuickItem *findItem(QQuickItem *item, const QString &name);
// Processor time of all the program's threads so far (the software rasteriser's among them), in ms.
double processCpuMs();

// Data, cache and config folders of their own for the program under test, set before the application
// object exists; linkLargeLibrary() then puts the large library where the program opens its store.
class Folders
{
public:
    Folders();
    void linkLargeLibrary() const;

private:
    QTemporaryDir m_dirs;
};

} // namespace BenchWindow
