#include "app/GLDriverWarmup.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <thread>

#include <GL/glx.h>
#include <X11/Xlib.h>

struct GLDriverWarmup::Connection
{
    Display *display = nullptr;
    std::thread thread;
};

GLDriverWarmup::GLDriverWarmup()
{
    if (QGuiApplication::platformName() != u"xcb" || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    m_connection = std::make_unique<Connection>();
    m_connection->thread = std::thread([connection = m_connection.get()] {
        connection->display = XOpenDisplay(nullptr);
        if (!connection->display)
            return;
        // The attributes of the window's own request; any answer has loaded the driver.
        const int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                                   GLX_DOUBLEBUFFER, True, None };
        int count = 0;
        if (GLXFBConfig *configs = glXChooseFBConfig(connection->display, DefaultScreen(connection->display),
                                                     attributes, &count))
            XFree(configs);
    });
}

GLDriverWarmup::~GLDriverWarmup()
{
    if (!m_connection)
        return;
    m_connection->thread.join();
    if (m_connection->display)
        XCloseDisplay(m_connection->display);
}
