/*
 * Defines a concept record and its schema entry, built during static initialisation. The filling
 * constructor delegates first, and C++ then allows no member initialisers, hence the assignments
 * in its body.
 */
#include "Models/Concept.h"

#include "Storage/Schema.h"

namespace {
const Schema::RecordType table { Concept::staticMetaObject, 5 };
}

Concept::Concept(QObject *parent) : Record(parent)
{
}

Concept::Concept(const QString &name, const QString &cluster, qint64 count, const QStringList &episodeIDs,
    const QDateTime &firstSeen, const QString &aiDefinition, const QDateTime &aiDefinedAt)
    : Concept()
{
    m_name = name;
    m_cluster = cluster;
    m_count = count;
    m_episodeIDs = episodeIDs;
    m_firstSeen = firstSeen;
    m_aiDefinition = aiDefinition;
    m_aiDefinedAt = aiDefinedAt;
}
