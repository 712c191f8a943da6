#pragma once

#include <QString>
#include <QtQmlIntegration>

// One live transcript line while the on-device engine decodes; also the row of the transcript list.
struct StreamLine
{
    Q_GADGET
    QML_VALUE_TYPE(streamLine)
    Q_PROPERTY(qint64 id MEMBER id CONSTANT)
    Q_PROPERTY(double t MEMBER t CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString speaker MEMBER speaker CONSTANT)

public:
    qint64 id = 0; // window start × 10000 + start in whole milliseconds
    double t = 0;
    QString text;
    QString speaker;

    bool operator==(const StreamLine &) const = default;
};
