#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The application-wide notification centre: one signal per notification name. Posting with nobody
// connected has no effect.
class NotificationHub final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static NotificationHub *instance();
    static NotificationHub *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
    // "tuvo.runiTunesSearch": asks the browse page to run a directory search for `q`.
    void runiTunesSearch(const QString &q);

private:
    NotificationHub() = default;
};
