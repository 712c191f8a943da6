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
    Q_PROPERTY(QUuid id MEMBER id CONSTANT)
    Q_PROPERTY(Kind kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(Status status MEMBER status CONSTANT)
    Q_PROPERTY(QString failureMessage MEMBER failureMessage CONSTANT)
    Q_PROPERTY(QString episodeID MEMBER episodeID CONSTANT)
    Q_PROPERTY(bool cancellable READ cancellable CONSTANT)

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
    std::function<void()> onCancel;
    QString episodeID;

    bool cancellable() const { return status == Status::Pending || status == Status::Running; }
    bool hasStatus(Status s, const QString &message = {}) const
    {
        return status == s && (s != Status::Failed || failureMessage == message);
    }
};

// Makes the kinds and statuses reachable from QML as TaskItem.Running, TaskItem.Download, ...
namespace TaskItemForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(TaskItem)
QML_NAMED_ELEMENT(TaskItem)
} // namespace TaskItemForeign
