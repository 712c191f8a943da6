#pragma once

#include "QmlFixture.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <memory>

class QQuickItem;

// The player dock alone in a shown window, over a fixture's real stores and a view environment of them, as
// the program's root view places it. The fixture's player holds nothing yet: load an episode to show it.
class DockWindow
{
public:
    explicit DockWindow(QmlFixture &fixture, int width = 1100);
    ~DockWindow();

    QQuickWindow &window() { return *m_window; }
    QQuickItem *dock() const { return m_dock; }
    // The dock's item of that object name, or null.
    QObject *child(const char *name) const;

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_env;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_dock = nullptr;
};
