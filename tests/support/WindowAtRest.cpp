/*
 * Decides whether a window has settled by walking its tree of visual items and evaluating QML
 * conditions in it. stillWaitingFor goes from the window itself to the conditions, then to
 * pictures still loading or painting, and returns the first that is not ready. Nothing here waits
 * or keeps state between calls, so a caller polls until the result is empty.
 */
#include "WindowAtRest.h"

#include "Drawing/BloomPicture.h"
#include "Artwork/CachedImage.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <functional>

namespace {

// Goes along childItems() rather than QObject children, so delegates without an object parent are
// met too.
void forEachItem(QQuickItem *item, const std::function<void(QQuickItem *)> &visit)
{
    visit(item);
    for (QQuickItem *child : item->childItems())
        forEachItem(child, visit);
}

// The expression on `scope`, quietly: one that cannot be evaluated yet (its page is still loading) does
// not hold, and its error becomes the reason.
bool holds(QObject *scope, const QString &expression, QString *why)
{
    QQmlContext *context = qmlContext(scope);
    if (!context)
        return false;
    QQmlExpression check(context, scope, expression);
    const QVariant value = check.evaluate();
    if (check.hasError()) {
        *why = check.error().description();
        return false;
    }
    return value.toBool();
}

// With an item name, one match that satisfies the expression is enough; with no match the
// condition does not hold and `why` stays empty.
bool holds(QQuickWindow *window, QObject *content, const PageLibrary::Condition &condition, QString *why)
{
    if (!condition.item)
        return holds(content, condition.expression, why);
    const QList<QObject *> named = WindowAtRest::objectsNamed(window->contentItem(), condition.item);
    return std::any_of(
        named.begin(), named.end(), [&](QObject *object) { return holds(object, condition.expression, why); });
}

} // namespace

namespace WindowAtRest {

QList<QObject *> objectsNamed(QQuickItem *root, const char *name)
{
    QList<QObject *> found;
    const QLatin1StringView wanted(name);
    forEachItem(root, [&](QQuickItem *item) {
        if (item->objectName() == wanted)
            found.append(item);
        // Direct children are enough, as the walk comes to each item in turn; items among them are
        // skipped because the walk visits them itself and would list them twice.
        for (QObject *object : item->findChildren<QObject *>(wanted, Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QQuickItem *>(object))
                found.append(object);
    });
    return found;
}

std::optional<QString> stillWaitingFor(
    QQuickWindow *window, QObject *content, const QSize &size, const QList<PageLibrary::Condition> &conditions)
{
    if (!window->isExposed() || window->size() != size)
        return QStringLiteral("the window shown at %1×%2").arg(size.width()).arg(size.height());
    // These two come first, so an unfinished page switch is reported before the page's own
    // conditions.
    QList<PageLibrary::Condition> all
        = { { QStringLiteral("shownIdentifier === viewIdentifier") }, { QStringLiteral("!busy"), "pageStack" } };
    all += conditions;
    for (const PageLibrary::Condition &condition : all) {
        QString why;
        if (!holds(window, content, condition, &why))
            return condition.expression
                + (condition.item ? QStringLiteral(" on %1").arg(QLatin1StringView(condition.item)) : QString())
                + (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')');
    }
    std::optional<QString> picture;
    forEachItem(window->contentItem(), [&](QQuickItem *item) {
        // The walk cannot stop early, so once a picture is noted the remaining visits do nothing
        // and the first one found is kept.
        if (picture || !item->isVisible())
            return;
        // An image without a source is not waited for; one with a source needs its picture and
        // full opacity, so a cover at 0.6 in its fade still counts as waiting.
        if (auto *image = qobject_cast<CachedImage *>(item);
            image && !image->source().isEmpty() && (!image->hasImage() || image->opacity() < 1))
            picture = QStringLiteral("the cover ") + image->source().toString();
        if (auto *backdrop = qobject_cast<BloomPicture *>(item); backdrop && backdrop->isPainting())
            picture = QStringLiteral("the backdrop of the window's size");
    });
    return picture;
}

} // namespace WindowAtRest
