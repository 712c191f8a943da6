#include "app/GLDriverWarmup.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

GLDriverWarmup::GLDriverWarmup()
{
    if (QGuiApplication::platformName() != u"xcb" || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    // The question the render loop asks as the first window is made: it loads the driver and tries a
    // context on an offscreen surface, which needs no window of the main thread.
    m_thread = std::thread([] { QOpenGLContext::supportsThreadedOpenGL(); });
}

GLDriverWarmup::~GLDriverWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
}
