#pragma once

#include <QString>
#include <QVariant>

class QObject;
class QQuickItem;

// For tests that walk the real window: what its content's QML gives, and whether what has the keyboard
// focus is where a user sees it.
namespace WindowWalk {

// The value of a QML expression run in the window's content (its `store`, `page` and the rest); an
// error is a warning.
QVariant evaluate(QObject *content, const QString &expression);

// Whether `item` is `outer` or lies in it.
bool inside(const QQuickItem *item, const QQuickItem *outer);
// Where `item` is out of sight: outside the window, scrolled out of a view that clips it, or under the
// dock (`dock` may be null); empty while it is in sight.
QString outOfSight(QQuickItem *item, QQuickItem *dock);

} // namespace WindowWalk
