#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// One short message at the bottom of the window, shown as written (never translated).
struct ToastItem
{
    Q_GADGET
    QML_VALUE_TYPE(toastItem)
    Q_PROPERTY(QString id READ idText FINAL)
    Q_PROPERTY(QString message MEMBER message FINAL)

public:
    QUuid id;
    QString message;

    QString idText() const { return id.toString(QUuid::WithoutBraces); }

    friend bool operator==(const ToastItem &a, const ToastItem &b) { return a.id == b.id && a.message == b.message; }
};

Q_DECLARE_METATYPE(ToastItem)
