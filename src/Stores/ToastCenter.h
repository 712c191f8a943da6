#pragma once

#include "Stores/ToastItem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class Clock;

// The short messages at the bottom of the window, oldest first; each leaves 3 s after it came. The same
// text twice is two toasts. As a model, a toast that comes or goes adds or removes its own row, so the
// toasts already shown are not built again: a refresh of many shows while offline brings one failure
// toast per show. Main thread only.
class ToastCenter final : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The toasts are reached through AppStore.toastModel")

public:
    static constexpr qint64 lifetimeMs = 3000;
    static constexpr int MessageRole = Qt::UserRole + 1;

    explicit ToastCenter(Clock *clock, QObject *parent = nullptr);

    QList<ToastItem> toasts() const { return m_toasts; }
    void toast(const QString &message);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void remove(const QUuid &id);

    Clock *m_clock;
    QList<ToastItem> m_toasts;
};
