#include "Playback/SpaceBarFilter.h"

#include "Playback/AudioPlayerStore.h"

#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QQuickItem>
#include <QWindow>

SpaceBarFilter::SpaceBarFilter(AudioPlayerStore *player, QObject *parent) : QObject(parent), m_player(player)
{
}

bool SpaceBarFilter::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWindowType())
        return false; // a key reaches the window first, then its focus item: act on it once
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Space)
        return false;
    if (!press) {
        // The focused control never saw the press, so it must not see the release either.
        const bool swallow = m_swallowedPress;
        if (!key->isAutoRepeat())
            m_swallowedPress = false;
        return swallow;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (isEditingText())
        return false;
    m_swallowedPress = true;
    // Holding the bar down toggles once, not at the key-repeat rate.
    if (!key->isAutoRepeat()) {
        QMetaObject::invokeMethod(
            this,
            [player = m_player] {
                if (!player)
                    return;
                if (player->isPlaying())
                    player->pause();
                else
                    player->play();
            },
            Qt::QueuedConnection);
    }
    return true;
}

bool SpaceBarFilter::isEditingText()
{
    QObject *focus = QGuiApplication::focusObject();
    if (!focus)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    if (query.value(Qt::ImEnabled).toBool())
        return true;
    // Read-only text takes no input method but still owns the space (selection, caret browsing).
    for (auto *item = qobject_cast<QQuickItem *>(focus); item; item = item->parentItem()) {
        if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            return true;
    }
    return false;
}
