/*
 * Serves C++ and QML the same static hub.
 */
#include "Platform/NotificationHub.h"

#include <QJSEngine>

NotificationHub *NotificationHub::instance()
{
    static NotificationHub hub;
    return &hub;
}

NotificationHub *NotificationHub::create(QQmlEngine *, QJSEngine *)
{
    NotificationHub *hub = instance();
    // Otherwise the engine could try to delete an object with static storage.
    QJSEngine::setObjectOwnership(hub, QJSEngine::CppOwnership);
    return hub;
}
