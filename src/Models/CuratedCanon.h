#pragma once

#include "Models/CuratedCluster.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The hand-picked catalogue the browse page shows as its editor's pick. The program carries it as a
// constant; the directory only adds artwork to it.
struct CuratedCanon
{
    Q_GADGET
    QML_VALUE_TYPE(curatedCanon)
    Q_PROPERTY(QString id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString description MEMBER description CONSTANT FINAL)
    Q_PROPERTY(QString updatedAt MEMBER updatedAt CONSTANT FINAL)
    Q_PROPERTY(QVariantList clusters READ clusterList CONSTANT FINAL)

public:
    QString id;
    QString title;
    QString description;
    QString updatedAt; // yyyy-MM-dd
    QList<CuratedCluster> clusters;

    // The catalogue of AI podcasts: eight clusters, 35 shows.
    static const CuratedCanon &ai();

    // Every show's directory id, clusters in order and shows in order within each.
    QList<qint64> allItunesIds() const;

    QVariantList clusterList() const;

    friend bool operator==(const CuratedCanon &, const CuratedCanon &) = default;
};
