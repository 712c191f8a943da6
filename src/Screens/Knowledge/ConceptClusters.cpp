/*
 * Holds the cluster names and their colours in static tables built on first use, and reduces a
 * list of names to the known ones.
 */
#include "Screens/Knowledge/ConceptClusters.h"

#include <QHash>
#include <QSet>

const QStringList &ConceptClusters::order()
{
    static const QStringList names { QStringLiteral("Editorial"), QStringLiteral("Mind"), QStringLiteral("Body"),
        QStringLiteral("Craft"), QStringLiteral("Other") };
    return names;
}

QColor ConceptClusters::color(const QString &cluster)
{
    // The keys must match the names in order() exactly; a name missing here falls back to the
    // grey.
    static const QHash<QString, QColor> colors {
        { QStringLiteral("Editorial"), QColor(0xd0, 0x6a, 0x3a) },
        { QStringLiteral("Mind"), QColor(0x00, 0x75, 0xde) },
        { QStringLiteral("Body"), QColor(0x1f, 0x7a, 0x4c) },
        { QStringLiteral("Craft"), QColor(0x7a, 0x3a, 0x2e) },
        { QStringLiteral("Other"), QColor(0x61, 0x5d, 0x59) },
    };
    // The desktop toolkits' neutral mid grey.
    static const QColor grey(0x8e, 0x8e, 0x93);
    return colors.value(cluster, grey);
}

QStringList ConceptClusters::present(const QStringList &clusters)
{
    const QSet<QString> seen(clusters.cbegin(), clusters.cend());
    QStringList shown;
    // Walking order() instead of the input fixes the sequence and drops repeats: Mind, Editorial,
    // Mind gives Editorial, Mind.
    for (const QString &name : order())
        if (seen.contains(name))
            shown.append(name);
    return shown;
}
