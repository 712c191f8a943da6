/*
 * Runs QML expressions in the context of the window's content and judges by scene coordinates
 * whether an item is in sight. Only the item's centre is tested, so a partly cut-off item can
 * still pass.
 */
#include "WindowWalk.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>

namespace WindowWalk {

QVariant evaluate(QObject *content, const QString &expression)
{
    QQmlExpression step(qmlContext(content), content, expression);
    const QVariant value = step.evaluate();
    if (step.hasError())
        qWarning("%s", qPrintable(step.error().toString()));
    return value;
}

bool inside(const QQuickItem *item, const QQuickItem *outer)
{
    for (const QQuickItem *p = item; p; p = p->parentItem())
        if (p == outer)
            return true;
    return false;
}

QString outOfSight(QQuickItem *item, QQuickItem *dock)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QRectF window(QPointF(0, 0), item->window()->size());
    if (!window.contains(centre))
        return QStringLiteral("outside the window");
    // Starts at the parent, so the item's own clipping does not count; every clipping ancestor
    // must hold the centre.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem())
        if (p->clip() && !p->mapRectToScene(p->boundingRect()).contains(centre))
            return QStringLiteral("scrolled out of ") + QString::fromLatin1(p->metaObject()->className());
    // The dock spans the page area only: the sidebar beside it is never under it.
    if (dock && dock->isVisible() && !inside(item, dock)) {
        const QRectF covered = dock->mapRectToScene(dock->boundingRect());
        // With a dock from x 200 to 1000 and its top at 600, a centre at (500, 650) is covered,
        // while (100, 650) lies beside it and (500, 600) is just in sight.
        if (centre.x() >= covered.left() && centre.x() <= covered.right() && centre.y() > covered.top())
            return QStringLiteral("under the dock");
    }
    return {};
}

} // namespace WindowWalk
