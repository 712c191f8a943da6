#pragma once

#include "Stores/TaskItem.h"
#include "Stores/TaskSource.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <optional>

class Clock;

// The one list of background tasks, newest first, on the main thread. It knows nothing of the work
// behind an item; an item's onCancel stops that work.
class TaskCenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariant current READ currentValue NOTIFY itemsChanged FINAL)

public:
    // No default for the clock: Qt 6.4 builds a QML singleton with a default constructor when there is one
    // (ignoring create()), which would give QML a second, empty task list.
    explicit TaskCenter(Clock *clock, QObject *parent = nullptr);

    static TaskCenter &shared();
    static TaskCenter *create(QQmlEngine *, QJSEngine *);

    // With a `source`, the item's subtitle and progress follow it (from the start) until the item ends:
    // it succeeds, fails, is cancelled or removed, or the source goes.
    QUuid add(TaskItem item, const TaskSource *source = nullptr);
    void setSubtitle(const QUuid &id, const QString &subtitle);
    void setProgress(const QUuid &id, double progress, const QString &subtitle = QString());
    void succeed(const QUuid &id, const QString &subtitle = QString());
    void fail(const QUuid &id, const QString &message);
    Q_INVOKABLE void cancel(const QUuid &id);
    void remove(const QUuid &id);

    const QList<TaskItem> &items() const { return m_items; }
    std::optional<TaskItem> current() const;

signals:
    void itemsChanged();

private:
    QVariant currentValue() const;
    template<typename Change> void change(const QUuid &id, Change &&apply);
    void stopFollowing(const QUuid &id);

    Clock *m_clock;
    QList<TaskItem> m_items;
    QHash<QUuid, QMetaObject::Connection> m_follows;
};
