#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Work that a task of the task list follows while the task runs: the list takes the subtitle and the
// progress from here at each change, so the work says where it stands in one place only.
class TaskSource : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    virtual QString taskSubtitle() const = 0;
    virtual double taskProgress() const = 0;

Q_SIGNALS:
    // The subtitle or the progress changed.
    void taskChanged();
};
