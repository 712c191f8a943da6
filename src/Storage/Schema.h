#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct QMetaObject;

// The stored shape of the record types, read once from their meta-objects: one place for the schema and
// one statement builder, so a new field is a new property and nothing else.
namespace Schema {

inline constexpr const char *kVersion = "1.0.0";

enum class Kind {
    Text,
    Real,
    Integer,
    Flag,
    Date,
    TextList,
    RealList,
    OptionalInteger,
    OptionalReal,
    OptionalFlag,
    Link
};

struct Column
{
    QByteArray name;
    int property = -1;
    Kind kind = Kind::Text;
    const QMetaObject *target = nullptr; // links: the linked type
    bool cascade = false; // links: deleted with the target (else the link reads absent)
};

struct ChildList
{
    QByteArray list; // the parent's list property
    const QMetaObject *childType = nullptr;
    QByteArray link; // the child's link field
};

struct Table
{
    const QMetaObject *meta = nullptr;
    QByteArray name;
    QByteArray unique;
    QList<Column> columns;
    QList<ChildList> children;

    const Column *column(const QByteArray &name) const;
    const ChildList *childList(const QByteArray &list) const;
    QStringList createStatements() const;
    QString insertStatement() const;
    QString updateStatement() const;
    QString selectColumns(const QString &alias = {}) const;
};

// All record tables in schema order: Show, Episode, TranscriptLineModel, Highlight, Concept,
// AppSettingsRecord, QueueItem.
const QList<Table> &tables();
const Table &table(const QMetaObject *meta);

// Statements that keep the transcript search index in step with the lines.
QStringList searchIndexStatements();

} // namespace Schema
