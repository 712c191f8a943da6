/*
 * Declares a stored record keyed by its unique name, with one constructor for an empty record and
 * one that fills its fields.
 */
#pragma once

#include "Storage/Record.h"

// One idea of the concept library; names episodes by id, not by link.
class Concept : public Record
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Concepts come from the store")
    Q_CLASSINFO("tuvo.unique", "name")

    TUVO_FIELD(QString, name, Name)
    TUVO_FIELD(QString, cluster, Cluster)
    TUVO_FIELD(qint64, count, Count)
    TUVO_FIELD(QStringList, episodeIDs, EpisodeIDs)
    TUVO_FIELD(QDateTime, firstSeen, FirstSeen)
    TUVO_FIELD(QString, aiDefinition, AiDefinition)
    TUVO_FIELD(QDateTime, aiDefinedAt, AiDefinedAt)

public:
    // Q_INVOKABLE lets the meta-object create a Concept; QMetaObject::newInstance finds no
    // constructor without it.
    Q_INVOKABLE explicit Concept(QObject *parent = nullptr);
    // Leaving out the last two arguments gives an empty definition and an invalid date.
    Concept(const QString &name, const QString &cluster, qint64 count, const QStringList &episodeIDs,
        const QDateTime &firstSeen, const QString &aiDefinition = {}, const QDateTime &aiDefinedAt = {});
};
