#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A chart region: the lower-case two-letter code the chart address carries, and its menu name.
struct ITunesRegion
{
    Q_GADGET
    QML_VALUE_TYPE(iTunesRegion)
    Q_PROPERTY(QString code MEMBER code CONSTANT FINAL)
    Q_PROPERTY(QString name MEMBER name CONSTANT FINAL)

public:
    QString code;
    QString name;

    friend bool operator==(const ITunesRegion &, const ITunesRegion &) = default;
};
