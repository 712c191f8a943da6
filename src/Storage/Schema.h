#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
    // The row's key first, then every column.
    QString insertStatement() const;
    QString updateStatement() const;
    QString selectColumns(const QString &alias = {}) const;
};

// A record type joins the schema from the file that defines it, as a static object there. `position`
// orders the tables: they are created and listed in that order. `indexes` ("CREATE INDEX IF NOT EXISTS
// …") are created after all tables, and in a store made before they were added when it is opened.
struct RecordType
{
    RecordType(const QMetaObject &meta, int position, QStringList indexes = {});
};

// Statements that belong to no one record type (a search table over one and the triggers that keep it in
// step), created after all tables, as a static object in the file that uses them.
struct Statements
{
    explicit Statements(QStringList statements);
};

// A function of one text that queries may call by `name` (a null argument gives null), registered on
// every connection, as a static object in the file that defines it. It must be deterministic.
using TextFunctionBody = QString (*)(const QString &);
struct TextFunction
{
    TextFunction(const char *name, TextFunctionBody body);
};

// All record tables in schema order.
const QList<Table> &tables();
const Table &table(const QMetaObject *meta);

// Every record type's indexes, in registration order.
QStringList indexStatements();
// Every registered search table and trigger, in registration order.
QStringList extraStatements();

QList<std::pair<const char *, TextFunctionBody>> textFunctions();

} // namespace Schema
