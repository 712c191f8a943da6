#include "Drawing/DepthlessSurface.h"

#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>
#include <QSurfaceFormat>

void drawWithoutDepth(QQuickWindow *window)
{
    QSurfaceFormat format = window->requestedFormat();
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    window->setFormat(format);
    // Drawn front to back with depth tests, as by default, the opaque items would have no depth buffer to
    // keep the nearer one.
    QQuickGraphicsConfiguration graphics = window->graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    window->setGraphicsConfiguration(graphics);
}
