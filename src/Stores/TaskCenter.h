#pragma once

#include "Stores/TaskItem.h"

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
    Q_PROPERTY(QVariant current READ currentValue NOTIFY itemsChanged)

public:
    // No default for the clock: Qt 6.4 builds a QML singleton with a default constructor when there is one
    // (ignoring create()), which would give QML a second, empty task list.
    explicit TaskCenter(Clock *clock, QObject *parent = nullptr);

    static TaskCenter &shared();
    static TaskCenter *create(QQmlEngine *, QJSEngine *);

    QUuid add(TaskItem item);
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

    Clock *m_clock;
    QList<TaskItem> m_items;
};
