#pragma once

#include "PageLibrary.h"

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace WindowAtRest {

// Whether the window shows a page at rest, for those who look at it (a screenshot, a screen reader's
// walk): the window exposed at `size`, the page switch over, every cover on screen arrived and faded in,
// the backdrop's picture that of the window's size, and the page's own conditions held. Gives the first thing still waited for, or nothing.
std::optional<QString> stillWaitingFor(
    QQuickWindow *window, QObject *content, const QSize &size, const QList<PageLibrary::Condition> &conditions);

// Every item of the window named `name`, and every other object beside them (popups and menus are
// objects beside the items, and delegates are items without an object parent).
QList<QObject *> objectsNamed(QQuickItem *root, const char *name);

} // namespace WindowAtRest
