/*
 * Builds table descriptions from the meta-objects of the record types and turns them into SQL.
 * Static objects in other files fill one shared registry, and the first call of tables() reads the
 * types from it once and keeps the result, so they have to be registered by then. Class infos
 * supply what a property cannot say, such as which field is unique or whether a link cascades. A
 * type that cannot be mapped ends the program through qFatal(). The insert, update and select
 * texts all follow the one column order set here.
 */
#include "Storage/Schema.h"

#include "Storage/Record.h"

#include <QMap>
#include <QMetaClassInfo>
#include <QMetaProperty>

namespace Schema {
namespace {

QByteArray classInfo(const QMetaObject *meta, const QByteArray &name)
{
    const int index = meta->indexOfClassInfo(name.constData());
    return index >= 0 ? QByteArray(meta->classInfo(index).value()) : QByteArray();
}

// Filled by the static registrations of the record types' files before main() runs, read only after.
struct Registry
{
    // The sorted map puts the tables in position order, whatever order the registrations run in.
    QMap<int, const QMetaObject *> types; // by position
    QStringList indexes;
    QStringList statements;
    QList<std::pair<const char *, TextFunctionBody>> functions;
};

Registry &registry()
{
    // Created on first use, because the order in which static objects of different files are built
    // is not fixed.
    static Registry r;
    return r;
}

const QMetaObject *typeNamed(const QByteArray &name)
{
    for (const QMetaObject *meta : std::as_const(registry().types))
        if (name == meta->className())
            return meta;
    qFatal("schema: unknown record type %s", name.constData());
}

Kind kindOf(const QMetaObject *meta, const QMetaProperty &property)
{
    const QMetaType type = property.metaType();
    // Tested before the switch, since pointers to record classes have no fixed id to name in a
    // case.
    if (type.flags() & QMetaType::PointerToQObject)
        return Kind::Link;
    switch (type.id()) {
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::Double:
        return Kind::Real;
    case QMetaType::LongLong:
        return Kind::Integer;
    case QMetaType::Bool:
        return Kind::Flag;
    case QMetaType::QDateTime:
        return Kind::Date;
    case QMetaType::QStringList:
        return Kind::TextList;
    case QMetaType::QVariant: {
        // A QVariant can be null but hides its value type, so the class declares it:
        // tuvo.type.rating set to real makes rating an OptionalReal.
        const QByteArray declared = classInfo(meta, "tuvo.type." + QByteArray(property.name()));
        if (declared == "integer")
            return Kind::OptionalInteger;
        if (declared == "real")
            return Kind::OptionalReal;
        if (declared == "flag")
            return Kind::OptionalFlag;
        qFatal("schema: %s.%s needs a tuvo.type", meta->className(), property.name());
    }
    default:
        if (type == QMetaType::fromType<QList<double>>())
            return Kind::RealList;
        qFatal("schema: unsupported field type %s", type.name());
    }
}

const char *sqlType(Kind kind)
{
    switch (kind) {
    case Kind::Text:
    case Kind::TextList:
    case Kind::RealList:
        return "TEXT";
    case Kind::Real:
    case Kind::OptionalReal:
        return "REAL";
    default:
        return "INTEGER";
    }
}

Table describe(const QMetaObject *meta)
{
    Table table;
    table.meta = meta;
    table.name = meta->className();
    table.unique = classInfo(meta, "tuvo.unique");
    // Properties inherited from Record and its bases have the lowest indexes and become no
    // columns.
    for (int i = Record::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isStored())
            continue;
        Column column;
        column.name = property.name();
        column.property = i;
        column.kind = kindOf(meta, property);
        if (column.kind == Kind::Link) {
            // A link's type name is that of a pointer; its trailing star is cut off so that it can
            // equal className().
            column.target = typeNamed(QByteArray(property.metaType().name()).chopped(1));
            column.cascade = classInfo(meta, "tuvo.link." + column.name) == "cascade";
        }
        table.columns.append(column);
    }
    for (int i = 0; i < meta->classInfoCount(); ++i) {
        const QByteArray name = meta->classInfo(i).name();
        if (!name.startsWith("tuvo.children."))
            continue;
        // The value names the child type and its link field, as in Episode.feed; without the dot
        // the link stays empty.
        const QList<QByteArray> parts = QByteArray(meta->classInfo(i).value()).split('.');
        table.children.append({ name.mid(int(qstrlen("tuvo.children."))), typeNamed(parts.value(0)), parts.value(1) });
    }
    return table;
}

QString quoted(const QByteArray &identifier)
{
    return u'"' + QString::fromLatin1(identifier) + u'"';
}

} // namespace

const Column *Table::column(const QByteArray &columnName) const
{
    for (const Column &c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

const ChildList *Table::childList(const QByteArray &list) const
{
    for (const ChildList &c : children)
        if (c.list == list)
            return &c;
    return nullptr;
}

QStringList Table::createStatements() const
{
    QStringList definitions { QStringLiteral("pk INTEGER PRIMARY KEY") };
    QStringList statements;
    for (const Column &c : columns) {
        QString definition = quoted(c.name) + u' ' + QString::fromLatin1(sqlType(c.kind));
        if (c.name == unique)
            definition += QStringLiteral(" NOT NULL UNIQUE");
        if (c.kind == Kind::Link) {
            definition += QStringLiteral(" REFERENCES %1(pk) ON DELETE %2")
                              .arg(quoted(c.target->className()),
                                  c.cascade ? QStringLiteral("CASCADE") : QStringLiteral("SET NULL"));
            // Each link gets an index, named like Episode_feed, so finding the rows that point at
            // one target, as ON DELETE has to, needs no full scan.
            statements.append(QStringLiteral("CREATE INDEX %1 ON %2(%3)")
                                  .arg(quoted(name + '_' + c.name), quoted(name), quoted(c.name)));
        }
        definitions.append(definition);
    }
    // Put first, since the indexes need the table to exist.
    statements.prepend(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), definitions.join(QStringLiteral(", "))));
    return statements;
}

QString Table::insertStatement() const
{
    QStringList names { QStringLiteral("pk") }, marks { QStringLiteral("?") };
    for (const Column &c : columns) {
        names.append(quoted(c.name));
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString Table::updateStatement() const
{
    // The key's mark comes last, unlike in insertStatement(): with two columns it is the third
    // value to bind.
    QStringList assignments;
    for (const Column &c : columns)
        assignments.append(quoted(c.name) + QStringLiteral(" = ?"));
    return QStringLiteral("UPDATE %1 SET %2 WHERE pk = ?").arg(quoted(name), assignments.join(QStringLiteral(", ")));
}

QString Table::selectColumns(const QString &alias) const
{
    const QString prefix = alias.isEmpty() ? QString() : alias + u'.';
    // The pk is result 0, so the entry at position n of `columns` is result n + 1.
    QStringList names { prefix + QStringLiteral("pk") };
    for (const Column &c : columns)
        names.append(prefix + quoted(c.name));
    return names.join(QStringLiteral(", "));
}

RecordType::RecordType(const QMetaObject &meta, int position, QStringList indexes)
{
    Registry &r = registry();
    // The map would silently replace the earlier type, so a shared position stops the program at
    // registration.
    if (r.types.contains(position))
        qFatal("schema: %s and %s share position %d", r.types.value(position)->className(), meta.className(), position);
    r.types.insert(position, &meta);
    r.indexes += indexes;
}

Statements::Statements(QStringList statements)
{
    registry().statements += statements;
}

TextFunction::TextFunction(const char *name, TextFunctionBody body)
{
    // Only the pointer is kept, so the name must outlive the registry, as a string literal does.
    registry().functions.append({ name, body });
}

const QList<Table> &tables()
{
    // Built once and const from then on, so references and pointers into the tables stay valid
    // while the program runs.
    static const QList<Table> all = [] {
        QList<Table> list;
        for (const QMetaObject *meta : std::as_const(registry().types))
            list.append(describe(meta));
        return list;
    }();
    return all;
}

const Table &table(const QMetaObject *meta)
{
    // Matched by the meta-object's address, so a class derived from a record type is not found
    // under its base.
    for (const Table &t : tables())
        if (t.meta == meta)
            return t;
    qFatal("schema: %s is not a record type", meta->className());
}

QStringList indexStatements()
{
    return registry().indexes;
}

QStringList extraStatements()
{
    return registry().statements;
}

QList<std::pair<const char *, TextFunctionBody>> textFunctions()
{
    return registry().functions;
}

} // namespace Schema
