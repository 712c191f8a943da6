/*
 * Holds a cluster as a value type whose shows C++ reads as a typed list and QML as variants that
 * showList builds on each read.
 */
#pragma once

#include "Models/CuratedShow.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One section of the catalogue: a chip and the shows it opens.
struct CuratedCluster
{
    Q_GADGET
    QML_VALUE_TYPE(curatedCluster)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString blurb MEMBER blurb CONSTANT FINAL)
    Q_PROPERTY(QVariantList shows READ showList CONSTANT FINAL)

public:
    // Members stay public and in this order because the catalogue fills them by position.
    QString id;
    QString title;
    QString blurb;
    QList<CuratedShow> shows;

    QVariantList showList() const
    {
        QVariantList list;
        for (const CuratedShow &show : shows)
            list.append(QVariant::fromValue(show));
        return list;
    }

    // Compares the shows one by one in order, through CuratedShow's own operator.
    friend bool operator==(const CuratedCluster &, const CuratedCluster &) = default;
};
