#include "Stores/ToastCenter.h"

#include "Platform/Clock.h"

ToastCenter::ToastCenter(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock)
{
}

QVariantList ToastCenter::toastList() const
{
    QVariantList list;
    list.reserve(m_toasts.size());
    for (const ToastItem &item : m_toasts)
        list.append(QVariant::fromValue(item));
    return list;
}

void ToastCenter::toast(const QString &message)
{
    const ToastItem item { QUuid::createUuid(), message };
    m_toasts.append(item);
    Q_EMIT toastsChanged();
    m_clock->schedule(lifetimeMs, this, [this, id = item.id] {
        m_toasts.removeIf([&](const ToastItem &t) { return t.id == id; });
        Q_EMIT toastsChanged();
    });
}
