#pragma once

#include <QString>

class QQuickItem;

// Where keyboard focus is and whether a user sees it, for tests that walk the real window by keyboard.
namespace FocusSight {

// Whether `item` is `outer` or lies in it.
bool inside(const QQuickItem *item, const QQuickItem *outer);
// Where `item` is out of sight: outside the window, scrolled out of a view that clips it, or under the
// dock (`dock` may be null); empty while it is in sight.
QString outOfSight(QQuickItem *item, QQuickItem *dock);

} // namespace FocusSight
