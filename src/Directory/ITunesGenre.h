#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A directory genre offered as a chip on the charts.
struct ITunesGenre
{
    Q_GADGET
    QML_VALUE_TYPE(iTunesGenre)
    Q_PROPERTY(qint64 id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)

public:
    qint64 id = 0;
    QString name;

    friend bool operator==(const ITunesGenre &, const ITunesGenre &) = default;
};
