#include "app/Warmup.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

Warmup Warmup::glDriver()
{
    if (QGuiApplication::platformName() != u"xcb" || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return {};
    // The question the render loop asks as the first window is made: it loads the driver and tries a
    // context on an offscreen surface, which needs no window of the main thread.
    return Warmup([] { QOpenGLContext::supportsThreadedOpenGL(); });
}

Warmup Warmup::sessionBus()
{
    return Warmup([] { QDBusConnection::sessionBus(); });
}

Warmup::Warmup(std::function<void()> work) : m_thread(std::move(work))
{
}

Warmup &Warmup::operator=(Warmup &&other) noexcept
{
    if (this != &other) {
        wait();
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

Warmup::~Warmup()
{
    wait();
}

void Warmup::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
