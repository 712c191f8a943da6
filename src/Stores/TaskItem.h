/*
 * Plain record of one background task, copied by value between the task list and QML, with helpers
 * that read its status.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <functional>

// One background task as the task pill shows it.
struct TaskItem
{
    Q_GADGET
    QML_VALUE_TYPE(taskItem)
    Q_PROPERTY(QUuid id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(Kind kind MEMBER kind CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT FINAL)
    Q_PROPERTY(double progress MEMBER progress CONSTANT FINAL)
    Q_PROPERTY(Status status MEMBER status CONSTANT FINAL)
    Q_PROPERTY(QString failureMessage MEMBER failureMessage CONSTANT FINAL)
    Q_PROPERTY(QString episodeID MEMBER episodeID CONSTANT FINAL)
    Q_PROPERTY(bool cancellable READ cancellable CONSTANT FINAL)

public:
    enum class Kind { TranscribeLocal, TranscribeCloud, Analysis, Download };
    Q_ENUM(Kind)
    enum class Status { Failed, Pending, Running, Succeeded, Cancelled };
    Q_ENUM(Status)

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::TranscribeLocal;
    QString title;
    QString subtitle;
    double progress = 0;
    Status status = Status::Pending;
    QString failureMessage; // with Status::Failed
    // Not a property, so QML cannot call it; TaskCenter::cancel() does. It may be empty when there
    // is nothing to stop.
    std::function<void()> onCancel;
    QString episodeID;

    // True only before the task has ended, whichever way it ends.
    bool cancellable() const { return status == Status::Pending || status == Status::Running; }
    bool hasStatus(Status s, const QString &message = {}) const
    {
        // The message counts for Failed alone: asking for Running ignores it, while asking for
        // Failed without one matches only an item whose failure message is empty.
        return status == s && (s != Status::Failed || failureMessage == message);
    }
};

// Makes the kinds and statuses reachable from QML as TaskItem.Running, TaskItem.Download, ...
namespace TaskItemForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(TaskItem)
QML_NAMED_ELEMENT(TaskItem)
} // namespace TaskItemForeign
