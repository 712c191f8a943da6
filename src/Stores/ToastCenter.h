#pragma once

#include "Stores/ToastItem.h"

#include <QList>
#include <QObject>
#include <QVariantList>

class Clock;

// The short messages at the bottom of the window, oldest first; each leaves 3 s after it came. The same
// text twice is two toasts. Main thread only.
class ToastCenter final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 lifetimeMs = 3000;

    explicit ToastCenter(Clock *clock, QObject *parent = nullptr);

    QList<ToastItem> toasts() const { return m_toasts; }
    QVariantList toastList() const;
    void toast(const QString &message);

Q_SIGNALS:
    void toastsChanged();

private:
    Clock *m_clock;
    QList<ToastItem> m_toasts;
};
