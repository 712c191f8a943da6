#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One show of the built-in catalogue, identified by its directory id.
struct CuratedShow
{
    Q_GADGET
    QML_VALUE_TYPE(curatedShow)
    Q_PROPERTY(qint64 itunesId MEMBER itunesId CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString host MEMBER host CONSTANT FINAL)
    Q_PROPERTY(QString feedUrl MEMBER feedUrl CONSTANT FINAL)
    Q_PROPERTY(QString why MEMBER why CONSTANT FINAL)

public:
    qint64 itunesId = 0;
    QString title;
    QString host;
    QString feedUrl; // always https
    QString why; // one sentence for the tile

    friend bool operator==(const CuratedShow &, const CuratedShow &) = default;
};
