/*
 * Holds the task list and announces each change to it with itemsChanged(). Items enter through
 * add() and are changed by id through change(), either by a caller or by a followed source whose
 * taskChanged signal ends in setProgress(). succeed(), fail(), cancel() and remove() first or last
 * cut that link in m_follows. Succeeded items leave after 4 s and cancelled ones at once, while
 * failed ones stay until removed.
 */
#include "Stores/TaskCenter.h"

#include "Platform/Clock.h"

#include <QCoreApplication>

namespace {
constexpr qint64 kSucceededLingerMs = 4000;
}

TaskCenter::TaskCenter(Clock *clock, QObject *parent) : QObject(parent), m_clock(clock ? clock : Clock::system())
{
}

TaskCenter &TaskCenter::shared()
{
    // Made on the first call with the application as parent, so the application object must exist
    // by then.
    static auto *center = new TaskCenter(nullptr, qApp);
    return *center;
}

TaskCenter *TaskCenter::create(QQmlEngine *, QJSEngine *)
{
    // Without this the QML engine would own the object and delete it, though C++ code still uses
    // it.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

template<typename Change> void TaskCenter::change(const QUuid &id, Change &&apply)
{
    for (TaskItem &item : m_items) {
        if (item.id == id) {
            // Returning right after the signal matters: a slot may change m_items, which would
            // break the loop. An unknown id changes nothing.
            apply(item);
            emit itemsChanged();
            return;
        }
    }
}

QUuid TaskCenter::add(TaskItem item, const TaskSource *source)
{
    const QUuid id = item.id;
    if (source) {
        item.subtitle = source->taskSubtitle();
        item.progress = source->taskProgress();
        m_follows.insert(id, connect(source, &TaskSource::taskChanged, this, [this, id, source] {
            setProgress(id, source->taskProgress(), source->taskSubtitle());
        }));
    }
    m_items.prepend(std::move(item));
    emit itemsChanged();
    return id;
}

void TaskCenter::stopFollowing(const QUuid &id)
{
    // An id without a source yields an empty connection, whose disconnect does nothing, so
    // repeated calls are fine.
    disconnect(m_follows.take(id));
}

void TaskCenter::setSubtitle(const QUuid &id, const QString &subtitle)
{
    change(id, [&](TaskItem &item) { item.subtitle = subtitle; });
}

void TaskCenter::setProgress(const QUuid &id, double progress, const QString &subtitle)
{
    change(id, [&](TaskItem &item) {
        item.progress = progress;
        // A null text, the default, keeps the subtitle; an empty but non-null one clears it.
        if (!subtitle.isNull())
            item.subtitle = subtitle;
        item.status = TaskItem::Status::Running;
        item.failureMessage.clear();
    });
}

void TaskCenter::succeed(const QUuid &id, const QString &subtitle)
{
    // Unlinked first, since a late signal from the source would set the item back to Running.
    stopFollowing(id);
    change(id, [&](TaskItem &item) {
        item.status = TaskItem::Status::Succeeded;
        item.progress = 1.0;
        if (!subtitle.isNull())
            item.subtitle = subtitle;
    });
    m_clock->schedule(kSucceededLingerMs, this, [this, id] { remove(id); });
}

void TaskCenter::fail(const QUuid &id, const QString &message)
{
    stopFollowing(id);
    change(id, [&](TaskItem &item) {
        item.status = TaskItem::Status::Failed;
        item.failureMessage = message;
        item.subtitle = message;
    });
}

void TaskCenter::cancel(const QUuid &id)
{
    std::function<void()> onCancel;
    bool found = false;
    change(id, [&](TaskItem &item) {
        item.status = TaskItem::Status::Cancelled;
        // Copied out and called after the loop, because the callback may itself change the list.
        onCancel = item.onCancel;
        found = true;
    });
    if (!found)
        return;
    stopFollowing(id);
    if (onCancel)
        onCancel();
    remove(id);
}

void TaskCenter::remove(const QUuid &id)
{
    stopFollowing(id);
    const qsizetype removed = m_items.removeIf([&](const TaskItem &item) { return item.id == id; });
    if (removed)
        emit itemsChanged();
}

std::optional<TaskItem> TaskCenter::current() const
{
    // A running item wins over a pending one, the newest of each first. With only ended items
    // left, the oldest is given.
    for (TaskItem::Status wanted : { TaskItem::Status::Running, TaskItem::Status::Pending })
        for (const TaskItem &item : m_items)
            if (item.status == wanted)
                return item;
    if (m_items.isEmpty())
        return std::nullopt;
    return m_items.last();
}

QVariant TaskCenter::currentValue() const
{
    const std::optional<TaskItem> item = current();
    return item ? QVariant::fromValue(*item) : QVariant();
}
