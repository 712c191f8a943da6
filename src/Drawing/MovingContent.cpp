#include "Drawing/MovingContent.h"

#include <QByteArray>
#include <QtGlobal>

void mergeMovingContentWithWindow()
{
    // The renderer gives a moving subtree batches of its own once it holds more nodes, or more vertices,
    // than these.
    static const QByteArray never = QByteArray::number(1 << 30);
    for (const char *threshold : { "QSG_RENDERER_BATCH_NODE_THRESHOLD", "QSG_RENDERER_BATCH_VERTEX_THRESHOLD" }) {
        if (!qEnvironmentVariableIsSet(threshold))
            qputenv(threshold, never);
    }
}
