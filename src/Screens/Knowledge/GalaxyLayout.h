#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

// What the concept map reads of one concept.
struct GalaxyConcept
{
    QString name;
    QString cluster;
    qint64 count = 0;
};

// One placed concept: its centre and its radius, in canvas points (origin top-left, y downwards).
struct PositionedNode
{
    QString name;
    QString cluster;
    double x = 0;
    double y = 0;
    double size = 0;
};

// A link from a node to its nearest neighbour in the same cluster, by index into GalaxyLayout::nodes.
struct GalaxyEdge
{
    int from = 0;
    int to = 0;
    QString cluster;
};

struct ClusterCenter
{
    QString cluster;
    QPointF point;
};

// The concept map for one canvas size: nodes cluster by cluster in the fixed cluster order (members in
// input order), one centre per cluster present, nearest-neighbour edges, and each label's centre.
struct GalaxyLayout
{
    QList<PositionedNode> nodes;
    QList<ClusterCenter> clusterCenters;
    QList<GalaxyEdge> edges;
    QHash<QString, QPointF> labelPositions;
};
