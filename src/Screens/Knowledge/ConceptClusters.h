#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration>

// The five concept clusters in their fixed order, and the one colour table that the concept map, the
// timeline, the legend and the concept drawer share. The user's accent colour does not change it.
class ConceptClusters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList order READ order CONSTANT FINAL)

public:
    // "Editorial", "Mind", "Body", "Craft", "Other".
    static const QStringList &order();
    // The cluster's colour; a neutral grey for a name outside the five.
    Q_INVOKABLE static QColor color(const QString &cluster);
    // The clusters of `clusters` in the fixed order, each once; names outside the five are left out.
    static QStringList present(const QStringList &clusters);
};
