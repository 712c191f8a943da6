/*
 * Keeps a SQLite library file and the Record objects read from it in step, sharing one object per
 * row. Edits gather in m_dirty and reach the file through flush(), which runs ahead of fetches,
 * inserts and removals so that SQL sees what memory holds. The first write opens a transaction
 * that lasts until save() commits it or revert() rolls it back and returns the objects to the
 * file's state. A failure that spoils the transaction goes through failWork(), which blocks writes
 * until the next save(). Damaged pages turn reading over to readAroundDamage() and block new
 * transactions.
 */
#include "Storage/ModelContext.h"

#include "Platform/FileFailure.h"
#include "Platform/Logging.h"
#include "Storage/ReadableKeys.h"
#include "Storage/TextFold.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtConcurrent>
#include <cerrno>
#include <sqlite3.h>

using Schema::Kind;

namespace {

// Null and empty text are different values: null becomes SQL NULL, "" is stored as empty text, and
// fromColumn() gives the same two back.
QVariant nullIfAbsent(const QString &text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

// The inverse of fromColumn(), so a change to how one kind is stored belongs in both. Links give
// NULL here because bindFields() writes them from m_links.
QVariant toColumn(Kind kind, const QVariant &value)
{
    switch (kind) {
    case Kind::Text:
        return nullIfAbsent(value.toString());
    case Kind::Real:
    case Kind::Integer:
        return value;
    case Kind::Flag:
        return value.toBool() ? 1 : 0;
    // Stored as milliseconds since 1970 in UTC, so one second past the epoch is 1000. An invalid
    // date becomes NULL and reads back as an invalid QDateTime.
    case Kind::Date: {
        const QDateTime date = value.toDateTime();
        return date.isValid() ? QVariant(date.toMSecsSinceEpoch()) : QVariant();
    }
    // An empty list is stored as NULL, not as "[]"; the reading side finds no JSON array in a NULL
    // column and gives an empty list again.
    case Kind::TextList: {
        const QStringList list = value.toStringList();
        return list.isEmpty() ? QVariant()
                              : QVariant(QString::fromUtf8(
                                  QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact)));
    }
    case Kind::RealList: {
        const auto list = value.value<QList<double>>();
        if (list.isEmpty())
            return {};
        QJsonArray array;
        // JSON has no NaN or infinity. Writing -1 in their place keeps the length and the
        // positions of the list: {1.5, NaN} becomes [1.5,-1].
        for (double d : list)
            array.append(std::isfinite(d) ? d : -1.0);
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
    // The optional kinds keep null apart from zero and false: a null variant becomes NULL, while 0
    // is stored as 0.
    case Kind::OptionalInteger:
        return value.isNull() ? QVariant() : QVariant(value.toLongLong());
    case Kind::OptionalReal:
        return value.isNull() ? QVariant() : QVariant(value.toDouble());
    case Kind::OptionalFlag:
        return value.isNull() ? QVariant() : QVariant(value.toBool() ? 1 : 0);
    case Kind::Link:
        break;
    }
    return {};
}

// Real, Integer and Flag have no absent state, so NULL reads as 0 or false. A Link gives an
// invalid variant, since materialize() and reread() take its key from the row themselves.
QVariant fromColumn(Kind kind, const QVariant &column)
{
    const bool absent = column.isNull();
    switch (kind) {
    case Kind::Text: {
        if (absent)
            return QString();
        QString text = column.toString();
        return text.isNull() ? QString(QLatin1String("")) : text; // stored empty text stays present
    }
    case Kind::Real:
        return column.toDouble();
    case Kind::Integer:
        return column.toLongLong();
    case Kind::Flag:
        return column.toLongLong() != 0;
    case Kind::Date:
        return absent ? QDateTime() : QDateTime::fromMSecsSinceEpoch(column.toLongLong(), Qt::UTC);
    case Kind::TextList: {
        QStringList list;
        for (const QJsonValue &v : QJsonDocument::fromJson(column.toString().toUtf8()).array())
            list.append(v.toString());
        return list;
    }
    case Kind::RealList: {
        QList<double> list;
        // An element that is not a number reads as -1 instead of being skipped, so later elements
        // keep their positions.
        for (const QJsonValue &v : QJsonDocument::fromJson(column.toString().toUtf8()).array())
            list.append(v.toDouble(-1));
        return QVariant::fromValue(list);
    }
    case Kind::OptionalInteger:
        return absent ? QVariant() : QVariant(column.toLongLong());
    case Kind::OptionalReal:
        return absent ? QVariant() : QVariant(column.toDouble());
    case Kind::OptionalFlag:
        return absent ? QVariant() : QVariant(column.toLongLong() != 0);
    case Kind::Link:
        break;
    }
    return {};
}

// The where and orderBy texts enter the SQL as they are; values belong in `?` placeholders filled
// from fetch.args. The finished text is also the key of the statement cache, and limit and offset
// are written into it, so another limit makes another cached statement.
QString selectSql(const Schema::Table &table, const Fetch &fetch, const QString &columns, bool notIndexed = false)
{
    QString sql = QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns, QString::fromLatin1(table.name));
    if (notIndexed)
        sql += QStringLiteral(" NOT INDEXED");
    if (!fetch.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + fetch.where;
    if (!fetch.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + fetch.orderBy;
    // SQLite takes OFFSET only after a LIMIT, and a negative limit means none: limit -1 with
    // offset 20 gives "LIMIT -1 OFFSET 20". A limit of 0 is a real limit and returns no rows.
    if (fetch.limit >= 0 || fetch.offset > 0)
        sql += QStringLiteral(" LIMIT %1").arg(fetch.limit);
    if (fetch.offset > 0)
        sql += QStringLiteral(" OFFSET %1").arg(fetch.offset);
    return sql;
}

// A read that broke off at a damaged page of the file.
bool isDamage(const QSqlError &error)
{
    // An extended SQLite code carries its primary code in the low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT. An error without a code converts to 0 and does not count as damage.
    const int code = error.nativeErrorCode().toInt();
    return (code & 0xff) == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The constraint a write broke alone (a taken unique value): the rest of the transaction stands.
bool isConstraint(const QSqlError &error)
{
    // The 2067 that insert() looks for masks to 19, which is SQLITE_CONSTRAINT.
    return (error.nativeErrorCode().toInt() & 0xff) == SQLITE_CONSTRAINT;
}

// What a failed write of the file comes to, in words that finish "Couldn't save …: ".
QString describeWriteFailure(const QSqlError &error)
{
    // Masked to the primary code, so the extended variants of an error get the same words. Codes
    // without a case, such as an I/O error, carry SQLite's own message in the brackets.
    switch (error.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_FULL:
        return FileFailure::fromErrno(ENOSPC, {}).reason();
    case SQLITE_READONLY:
        return QCoreApplication::translate("ModelContext", "the library file is read-only");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QCoreApplication::translate("ModelContext", "the library file is damaged");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate("ModelContext", "the library file is in use");
    default:
        return QCoreApplication::translate("ModelContext", "the library file could not be written (%1)")
            .arg(error.databaseText());
    }
}

// Gives each context its own connection name. QSqlDatabase finds connections by name, and adding
// one under a name in use would replace the earlier one.
int connectionCounter = 0;

// Checkpoint once the write-ahead log holds this many pages (SQLite's own default threshold).
constexpr int kCheckpointPages = 1000;

} // namespace

ModelContext::ModelContext(const QString &connectionName) : m_connection(connectionName)
{
}

// The order matters. The workers have connections of their own to the file and are waited for
// first. A transaction still open is rolled back, so unsaved work is lost. The queries go before
// the connection closes, and m_db gives up its reference before removeDatabase(), which otherwise
// reports the connection as still in use.
ModelContext::~ModelContext()
{
    m_checkpoint.waitForFinished();
    m_integrity.waitForFinished();
    if (m_inTransaction)
        execute(QStringLiteral("ROLLBACK"));
    qDeleteAll(m_statements);
    m_statements.clear();
    // Records are children of the context; free them before the connection goes.
    for (QObject *child : children())
        delete child;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

// Gives null, with the reason in `error`, on failure. ctx owns the half-opened context, so an
// early return also closes and unregisters its connection. An existing library that cannot be
// written still opens, with a notice set.
std::unique_ptr<ModelContext> ModelContext::open(const QString &filePath, QString *error)
{
    std::unique_ptr<ModelContext> ctx(new ModelContext(QStringLiteral("tuvo-store-%1").arg(++connectionCounter)));
    auto fail = [&](const QString &reason) {
        if (error)
            *error = QCoreApplication::translate("ModelContext", "The library at %1 cannot be opened: %2")
                         .arg(filePath, reason);
        return nullptr;
    };
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return fail(QCoreApplication::translate("ModelContext", "its folder %1 cannot be created.")
                        .arg(QDir::toNativeSeparators(QFileInfo(filePath).absolutePath())));
    if (QFileInfo(filePath).isDir())
        return fail(QStringLiteral("it is a folder."));
    ctx->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ctx->m_connection);
    ctx->m_db.setDatabaseName(filePath);
    // SQLite keeps its log beside the file: in a folder it cannot write, the file cannot even be read.
    const auto failInFolder = [&](const QString &reason) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(filePath).absolutePath());
        return QFileInfo(folder).isWritable()
            ? fail(reason)
            : fail(QCoreApplication::translate("ModelContext", "its folder %1 cannot be written.").arg(folder));
    };
    if (!ctx->m_db.open())
        return failInFolder(ctx->m_db.lastError().text());

    // The variant holds a sqlite3 pointer, so constData() points to that pointer. The handle
    // belongs to the driver and is good only while m_db stays open.
    const QVariant handle = ctx->m_db.driver()->handle();
    sqlite3 *db = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    if (!db || !TextFold::registerSqlFunctions(db))
        return fail(QStringLiteral("the search functions cannot be registered."));
    ctx->m_handle = db;
    // SQLite opens a file it may not write read-only, without a word.
    ctx->m_readOnly = sqlite3_db_readonly(db, "main") == 1;

    QString reason;
    // m_readOnly has to be known by now: prepareSchema() decides by it whether it may create
    // tables or add indexes.
    if (!ctx->prepareSchema(&reason))
        return failInFolder(reason);
    if (ctx->m_readOnly)
        ctx->m_notice = QCoreApplication::translate("ModelContext",
            "The library file %1 cannot be written: it is read-only or belongs to another user. Tuvo shows "
            "your library, but saves no changes until it can write the file.")
                            .arg(QDir::toNativeSeparators(filePath));
    // Copying the log back into the file can take tens of milliseconds; a second connection does it on a
    // worker thread so commits on the main thread stay short.
    ctx->m_filePath = filePath;
    // Setting a hook replaces SQLite's automatic checkpoint, so moving the log back now depends on
    // checkpointInBackground(). The hook runs on the committing thread with the log's size in
    // pages, and the worker it starts opens m_filePath, which must be set before. A result other
    // than SQLITE_OK would make the commit report an error.
    sqlite3_wal_hook(
        db,
        [](void *context, sqlite3 *, const char *, int pages) {
            static_cast<ModelContext *>(context)->checkpointInBackground(pages);
            return SQLITE_OK;
        },
        ctx.get());
    return ctx;
}

// Accepts a library of exactly Schema::kVersion, or builds one in a file without tables; no
// version is converted to another. Building runs in one transaction, and a statement that fails
// leaves it to the destructor to roll back, so the file gets the whole schema or none of it.
bool ModelContext::prepareSchema(QString *error)
{
    // Read before writing anything: a foreign or damaged file must stay exactly as it is.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = probe.lastError().databaseText();
        return false;
    }
    QSet<QString> existing;
    while (probe.next())
        existing.insert(probe.value(0).toString());
    // Ends the read here, since a statement still open can stand in the way of the journal mode
    // change below.
    probe.finish();

    if (existing.isEmpty() && m_readOnly) {
        *error = QCoreApplication::translate("ModelContext", "the library file is read-only");
        return false;
    }
    if (!existing.isEmpty()) {
        if (!existing.contains(QStringLiteral("TuvoMetadata"))) {
            *error = QStringLiteral("it is not a Tuvo library.");
            return false;
        }
        QSqlQuery version(m_db);
        if (!version.exec(QStringLiteral("SELECT value FROM TuvoMetadata WHERE key = 'schemaVersion'"))
            || !version.next()) {
            *error = QStringLiteral("it has no schema version.");
            return false;
        }
        const QString found = version.value(0).toString();
        if (found != QLatin1String(Schema::kVersion)) {
            *error = QStringLiteral("it was written with schema version %1, and this Tuvo reads only %2.")
                         .arg(found, QLatin1String(Schema::kVersion));
            return false;
        }
    }

    execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    // With the write-ahead log, NORMAL syncs at checkpoints and not at each commit: a power cut
    // can undo the latest saves but does not corrupt the file.
    execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
    if (!existing.isEmpty()) {
        if (m_readOnly)
            return true;
        // A store made before one of the indexes was added gets it now, once; a store that cannot take
        // it (damaged) is only slower without it.
        for (const QString &sql : Schema::indexStatements()) {
            QString failure;
            if (!execute(sql, {}, &failure))
                qCWarning(lcStorage, "an index could not be added: %s", qUtf8Printable(failure));
        }
        return true;
    }

    QStringList statements { QStringLiteral("CREATE TABLE TuvoMetadata (key TEXT PRIMARY KEY, value TEXT NOT NULL)") };
    for (const Schema::Table &table : Schema::tables())
        statements += table.createStatements();
    statements += Schema::indexStatements();
    statements += Schema::extraStatements();
    if (!ensureTransaction()) {
        *error = m_lastError;
        return false;
    }
    for (const QString &sql : statements)
        if (!execute(sql, {}, error))
            return false;
    // Written in the same transaction as the tables, so a library that has its tables also has the
    // version that the check above asks for.
    if (!execute(QStringLiteral("INSERT INTO TuvoMetadata (key, value) VALUES ('schemaVersion', ?)"),
            { QString::fromLatin1(Schema::kVersion) }, error))
        return false;
    return save(error);
}

// With 999 pages nothing happens, with 1000 a checkpoint starts. A commit that finds one still
// running leaves it alone; a later commit that finds the log at the mark again starts the next.
void ModelContext::checkpointInBackground(int walPages)
{
    if (walPages < kCheckpointPages || m_checkpoint.isRunning())
        return;
    m_checkpoint = QtConcurrent::run([path = m_filePath.toUtf8()] {
        sqlite3 *db = nullptr;
        // A passive checkpoint copies what it can without waiting for readers or writers, so it
        // does not hold up a save. Its result can go unread: pages it did not copy stay valid in
        // the log.
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // A failed open usually leaves a handle too, which must be closed; closing null does
        // nothing.
        sqlite3_close(db);
    });
}

// Runs once for a context, since the flag is set before the work starts. The worker uses a
// read-only connection of its own and a copy of the path, and touches nothing else of the context.
void ModelContext::checkIntegrityInBackground()
{
    if (m_integrityChecked)
        return;
    m_integrityChecked = true;
    m_integrity = QtConcurrent::run([path = m_filePath.toUtf8()] {
        sqlite3 *db = nullptr;
        QStringList report;
        sqlite3_stmt *check = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            report.append(QString::fromUtf8(sqlite3_errmsg(db)));
        } else {
            // One row per problem, or one row holding a line per problem; a check that cannot go on
            // ends with an error of its own, which is a problem too when nothing came before it.
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(check)) == SQLITE_ROW)
                report.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))));
            if (step != SQLITE_DONE && report.isEmpty())
                report.append(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        sqlite3_finalize(check);
        sqlite3_close(db);
        // A sound file gives the single row "ok", which becomes an empty report. Other results are
        // joined with one line per row.
        return report == QStringList { QStringLiteral("ok") } ? QString() : report.join(u'\n');
    });
    // With `this` as its context the continuation runs on this object's thread, so it can change
    // m_damaged and m_notice without a lock.
    m_integrity.then(this, [this](const QString &report) {
        if (report.isEmpty())
            return;
        // The window has room for one sentence; the whole report goes to the log.
        qCWarning(lcStore, "the library file %s is damaged:\n%s", qUtf8Printable(m_filePath), qUtf8Printable(report));
        // Blank lines and headings that begin with "***" are not problems: a heading followed by
        // two problem lines counts as 2.
        qsizetype problems = 0;
        for (QStringView line : QStringView(report).split(u'\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith(u"***"))
                ++problems;
        m_damaged = true;
        m_notice = QCoreApplication::translate("ModelContext",
            "The library file %1 is damaged (%n problems found). Tuvo shows what it can still read, but saves no "
            "changes until the file is replaced.",
            nullptr, int(problems))
                       .arg(QDir::toNativeSeparators(m_filePath));
        emit noticeChanged();
    });
}

// For statements whose rows are not wanted. A failure stays in m_lastSqlError, which callers hand
// to failWork() straight away; success does not clear it, so it means something only right after a
// false result.
bool ModelContext::execute(const QString &sql, const QVariantList &args, QString *error)
{
    QSqlQuery &query = statement(sql);
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args[i]);
    if (query.exec()) {
        // Resets the cached statement, so it holds no lock and can be bound again.
        query.finish();
        return true;
    }
    m_lastSqlError = query.lastError();
    m_lastError = m_lastSqlError.databaseText();
    if (error)
        *error = m_lastError;
    query.finish();
    return false;
}

// Prepares a text once and keeps the query under it. The map holds pointers, so a returned
// reference stays valid when further statements are added. Equal texts share one query, so a
// caller must be finished with it before the same text runs again.
QSqlQuery &ModelContext::statement(const QString &sql)
{
    QSqlQuery *&query = m_statements[sql];
    if (!query) {
        query = new QSqlQuery(m_db);
        query->setForwardOnly(true);
        query->prepare(sql);
    }
    return *query;
}

// Empty text means writes are allowed. A failed write is named first and lasts until save() clears
// it; nothing here resets the read-only or damage flags.
QString ModelContext::writeRefusal() const
{
    if (!m_workFailure.isEmpty())
        return m_workFailure;
    if (m_readOnly)
        return QCoreApplication::translate("ModelContext", "the library file is read-only");
    if (m_damaged || m_readBroken)
        return QCoreApplication::translate("ModelContext", "the library file is damaged");
    return {};
}

// The refusal is checked only when a transaction is opened. One already open goes on taking
// writes, and save() checks again before it commits.
bool ModelContext::ensureTransaction()
{
    if (m_inTransaction)
        return true;
    if (const QString refusal = writeRefusal(); !refusal.isEmpty()) {
        m_lastError = refusal;
        return false;
    }
    m_inTransaction = execute(QStringLiteral("BEGIN"));
    return m_inTransaction;
}

// The open transaction counts because edits that were flushed have left m_dirty but are not saved
// yet.
bool ModelContext::hasChanges() const
{
    return m_inTransaction || !m_dirty.isEmpty();
}

// Binds in the order of table.columns, which the insert and update statements must share. insert()
// puts the key at placeholder 0 and passes 1 as `first`; flush() puts the key after the last
// column.
void ModelContext::bindFields(QSqlQuery &query, const Schema::Table &table, Record *record, int first) const
{
    int i = first;
    for (const Schema::Column &column : table.columns) {
        if (column.kind == Kind::Link) {
            const Record::Link link = record->m_links.value(column.name);
            // The key of a loaded target wins over the stored one, because the target may have
            // been inserted after the link was set. A link without a positive key is written as
            // NULL.
            const qint64 rowId = link.target ? link.target->m_rowId : link.rowId;
            query.bindValue(i++, rowId > 0 ? QVariant(rowId) : QVariant());
        } else {
            query.bindValue(i++, toColumn(column.kind, table.meta->property(column.property).read(record)));
        }
    }
}

// Hands out keys above both the highest stored row and the mark of earlier keys, so the key of a
// removed row does not come back. With rows up to 7 and a mark of 9 the first call gives 10 and
// the next 11, without a second query. revert() does not lower the count, so keys can be skipped.
// 0 means failure.
qint64 ModelContext::nextKey(const Schema::Table &table, QString *error)
{
    auto known = m_lastKey.find(table.meta);
    if (known == m_lastKey.end()) {
        // The highest key the table holds, or that a removed row held (the mark a save leaves).
        QSqlQuery &highest = statement(QStringLiteral("SELECT max(coalesce((SELECT max(pk) FROM \"%1\"), 0), "
                                                      "coalesce((SELECT CAST(value AS INTEGER) FROM TuvoMetadata "
                                                      "WHERE key = ?), 0))")
                                           .arg(QString::fromLatin1(table.name)));
        highest.bindValue(0, QStringLiteral("lastKey.") + QString::fromLatin1(table.name));
        if (!highest.exec() || !highest.next()) {
            m_lastError = describeWriteFailure(highest.lastError());
            if (error)
                *error = m_lastError;
            highest.finish();
            return 0;
        }
        known = m_lastKey.insert(table.meta, highest.value(0).toLongLong());
        highest.finish();
    }
    // Tells save() that the mark of this type has moved and must be written.
    m_keyed.insert(table.meta);
    return ++*known;
}

// Runs inside the transaction of the rows it covers, so marks and rows are committed together. The
// key is built from the class name here and from the table name in nextKey(), so the two names
// must be equal.
bool ModelContext::writeKeyMarks()
{
    for (const QMetaObject *type : std::as_const(m_keyed)) {
        const QString key = QStringLiteral("lastKey.") + QString::fromLatin1(type->className());
        if (!execute(QStringLiteral("INSERT INTO TuvoMetadata (key, value) VALUES (?, ?) "
                                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value"),
                { key, QString::number(m_lastKey.value(type)) })) {
            failWork(m_lastSqlError);
            return false;
        }
    }
    return true;
}

// On success the context becomes the record's parent. A refused record that belongs to no context
// is deleted in a later turn of the event loop, so the caller must let go of it.
bool ModelContext::insert(Record *record, QString *error)
{
    auto refuse = [&](const QString &reason) {
        m_lastError = reason;
        if (error)
            *error = reason;
        if (!record->m_context) {
            // The parents it was linked to must not list it once it is gone.
            dropFromParents(record);
            record->deleteLater();
        }
        return false;
    };
    if (record->m_context)
        return refuse(QCoreApplication::translate("ModelContext", "The record is already in the store."));
    const Schema::Table &table = Schema::table(record->metaObject());
    // Pending edits go first, since one may free the unique value this record needs: a record
    // renamed from "a" to "b" in memory still holds "a" in the file. If the flush spoils the
    // transaction, ensureTransaction() refuses next.
    flush();
    if (!ensureTransaction())
        return refuse(m_lastError);
    const qint64 key = nextKey(table, error);
    if (key <= 0)
        return refuse(m_lastError);
    QSqlQuery &query = statement(table.insertStatement());
    query.bindValue(0, key);
    bindFields(query, table, record, 1);
    if (!query.exec()) {
        const QSqlError sqlError = query.lastError();
        query.finish();
        // A taken unique value refuses this record alone and leaves the transaction open. Other
        // errors end the work through failWork(), which also puts back the earlier unsaved
        // changes.
        if (sqlError.nativeErrorCode() == QLatin1String("2067")
            || sqlError.databaseText().contains(QLatin1String("UNIQUE")))
            return refuse(QStringLiteral("A %1 with %2 \"%3\" is already in the store.")
                              .arg(QString::fromLatin1(table.name), QString::fromLatin1(table.unique),
                                  table.meta->property(table.column(table.unique)->property).read(record).toString()));
        failWork(sqlError);
        return refuse(m_workFailure);
    }
    query.finish();
    record->m_rowId = key;
    record->m_context = this;
    record->setParent(this);
    // Links set to objects now learn the keys of their targets, because detach() compares by key
    // as well as by pointer.
    for (auto it = record->m_links.begin(); it != record->m_links.end(); ++it)
        if (it->target)
            it->rowId = it->target->m_rowId;
    m_identity[table.meta].insert(record->m_rowId, record);
    m_inserted.append(record);
    m_changes.addRows(table.meta);
    // The cached lists of readable keys do not hold the new row and are built again when needed.
    m_readable.clear();
    return true;
}

// m_dirty is what the next flush() writes, while m_edited stays until the save so that revert()
// knows what to read back. The field serves the change report only; flush() writes the whole row.
void ModelContext::markDirty(Record *record, const char *field)
{
    if (record->m_deleted)
        return;
    m_dirty.insert(record);
    m_edited.insert(record);
    m_changes.addField(record->metaObject(), field);
}

void ModelContext::noteRemoval(const QMetaObject *type)
{
    if (m_changes.rowsChanged(type))
        return;
    m_changes.addRows(type);
    // The file's own cascades and nullified links change other tables too, loaded or not.
    for (const Schema::Table &table : Schema::tables())
        for (const Schema::Column &column : table.columns)
            if (column.kind == Kind::Link && column.target == type) {
                // A cascading link means rows of the linking table go too, so that table's own
                // links are followed in turn. A plain link is only set to null, which is a change
                // of one field.
                if (column.cascade)
                    noteRemoval(table.meta);
                else
                    m_changes.addField(table.meta, column.name);
            }
}

// Writes the pending edits into the transaction without committing. False can mean that a single
// record was refused while the others were written, or that the whole work failed; m_workFailure
// tells the two apart.
bool ModelContext::flush(QString *error)
{
    if (m_dirty.isEmpty())
        return true;
    if (!ensureTransaction()) {
        if (error)
            *error = m_lastError;
        return false;
    }
    bool ok = true;
    // The set is taken out before the loop. If the work fails halfway, the records not reached are
    // still in m_edited, where revert() finds them.
    const QSet<Record *> dirty = std::exchange(m_dirty, {});
    for (Record *record : dirty) {
        const Schema::Table &table = Schema::table(record->metaObject());
        QSqlQuery &query = statement(table.updateStatement());
        bindFields(query, table, record);
        // The key follows the columns: with 5 columns, they take placeholders 0 to 4 and the key
        // takes 5.
        query.bindValue(int(table.columns.size()), record->m_rowId);
        const bool written = query.exec();
        const QSqlError sqlError = query.lastError();
        query.finish();
        if (written)
            continue;
        ok = false;
        // Beyond a broken constraint the transaction cannot be relied on, so failWork() puts back
        // everything unsaved and the remaining records are not tried.
        if (!isConstraint(sqlError)) {
            failWork(sqlError);
            m_lastError = m_workFailure;
            if (error)
                *error = m_lastError;
            return false;
        }
        // A refused change (a taken unique value) fails alone; the rest of the transaction stands.
        m_refused.insert(record);
        m_refusal = m_lastError = sqlError.databaseText();
        if (error)
            *error = m_lastError;
    }
    return ok;
}

// Rolls back at once and then keeps the reason in m_workFailure. That makes writeRefusal() turn
// down further writes until save() has run, so later edits cannot be saved as if the lost ones
// were there.
void ModelContext::failWork(const QSqlError &error)
{
    const QString reason = describeWriteFailure(error);
    qCWarning(lcStorage, "a write to the library failed, so what was not saved is put back: %s (%s)",
        qUtf8Printable(reason), qUtf8Printable(error.databaseText()));
    revert();
    m_workFailure = reason;
    // What changed and was put back must be reported too, because views may already show the lost
    // values.
    m_putBack.merge(std::exchange(m_changes, {}));
    // Told with the save that reports the failure; a caller that does not save hears of it in the next turn.
    QTimer::singleShot(0, this, [this] {
        // Whichever comes first, this or the failing save(), takes m_putBack and leaves it empty,
        // so the change is reported once.
        if (!m_putBack.isEmpty())
            Q_EMIT saved(std::exchange(m_putBack, {}));
    });
}

// Flushes, writes the key marks, commits, and then reports the changes. A false result has two
// forms: after a failure everything unsaved is put back, while after a refused edit the rest is
// committed and just the refused records return to the file's values.
bool ModelContext::save(QString *error)
{
    const auto fail = [&](const QString &reason) {
        revert();
        // Lifts the block that failWork() set, so the next write may open a transaction again.
        m_workFailure.clear();
        m_putBack.merge(std::exchange(m_changes, {}));
        m_lastError = reason;
        if (error)
            *error = reason;
        if (!m_putBack.isEmpty())
            Q_EMIT saved(std::exchange(m_putBack, {}));
        return false;
    };
    // Asked even when nothing has changed, so a save on a read-only or damaged library returns
    // false.
    if (const QString refusal = writeRefusal(); !refusal.isEmpty())
        return fail(refusal);
    // The result is not used here: refused records are collected in m_refused, and a spoiled
    // transaction shows in m_workFailure.
    flush(error);
    if (!m_workFailure.isEmpty())
        return fail(m_workFailure);
    const bool refused = !m_refused.isEmpty();
    if (refused) {
        m_lastError = m_refusal;
        if (error)
            *error = m_refusal;
    }
    if (m_inTransaction) {
        if (!writeKeyMarks())
            return fail(m_workFailure);
        if (!execute(QStringLiteral("COMMIT"))) {
            const QSqlError failure = m_lastSqlError;
            qCWarning(lcStorage, "saving the library failed: %s", qUtf8Printable(failure.databaseText()));
            return fail(describeWriteFailure(failure));
        }
        m_inTransaction = false;
    }
    // What the file refused reads as the file holds it.
    reread(QList<Record *>(m_refused.begin(), m_refused.end()));
    m_refused.clear();
    forgetPending();
    // Taken out before the signal, so edits made by a receiver of saved() count toward the next
    // save.
    const StoreChanges changes = std::exchange(m_changes, {});
    if (!changes.isEmpty())
        Q_EMIT saved(changes);
    // Records removed by this save are freed at the next one: a view drops the rows of a list's removes
    // only at its next layout, after this turn of the event loop, and its rows must not outlive them.
    for (Record *record : std::exchange(m_retired, std::exchange(m_removed, {})))
        record->deleteLater();
    return !refused;
}

// These collections serve revert(). After a commit there is nothing left to go back to.
void ModelContext::forgetPending()
{
    m_inserted.clear();
    m_edited.clear();
    m_clearedLinks.clear();
    m_keyed.clear();
}

// Puts memory back to the last commit. The rollback comes first so that rereading sees committed
// rows. Then removed records return, cleared links are set again, edited records are read back,
// and inserted ones are detached.
void ModelContext::revert()
{
    if (m_inTransaction) {
        // SQLite may have rolled the transaction back itself (a full disk, an I/O error).
        if (m_handle && !sqlite3_get_autocommit(m_handle))
            execute(QStringLiteral("ROLLBACK"));
        m_inTransaction = false;
    }
    // Emptied before the rereading below, which may load link targets through select(); its
    // flush() would otherwise write the abandoned edits again.
    m_dirty.clear();
    m_refused.clear();
    m_readable.clear();
    const QSet<Record *> inserted(m_inserted.begin(), m_inserted.end());
    // Removed records come back, the last removed first; inserted ones that were removed stay out.
    const QList<Record *> removed = std::exchange(m_removed, {});
    QList<Record *> gone;
    // detach() lists children ahead of their parent, so going backwards brings the parent back
    // before its children.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        if (inserted.contains(*it))
            gone.append(*it);
        else
            restore(*it);
    }
    // Backwards, so the oldest value wins when one link was cleared twice. A link that lost A, was
    // set to B and then lost B becomes B first and A last.
    for (auto it = m_clearedLinks.rbegin(); it != m_clearedLinks.rend(); ++it) {
        Record *record = it->record;
        if (!record || record->m_deleted)
            continue;
        record->m_links[it->field] = { it->rowId, it->target };
        const Schema::Table &table = Schema::table(record->metaObject());
        table.meta->property(table.column(it->field)->property).notifySignal().invoke(record);
    }
    m_clearedLinks.clear();
    // Edits read back what the file holds; records inserted since are no longer there.
    QList<Record *> edited;
    for (Record *record : std::as_const(m_edited))
        if (!inserted.contains(record) && !record->m_deleted)
            edited.append(record);
    // Cleared before the rereading, because reread() adds records here again when it cannot read
    // them.
    m_edited.clear();
    reread(edited);
    // Detaching removes an inserted record from its parents' lists and from links that still point
    // to it, children before the parent they were added to.
    for (auto it = m_inserted.rbegin(); it != m_inserted.rend(); ++it)
        if (!(*it)->m_deleted)
            detach(*it);
    // Collects what the detaching above has just put into m_removed. These objects go to m_retired
    // and stay alive until a later save frees them, since views may still hold them.
    gone += std::exchange(m_removed, {});
    m_retired += gone;
    m_inserted.clear();
    m_clearedLinks.clear();
    m_keyed.clear();
}

// Undoes what detach() did to the record itself and to its parents' lists. Links from other
// records come back through m_clearedLinks in revert().
void ModelContext::restore(Record *record)
{
    record->m_deleted = false;
    m_identity[record->metaObject()].insert(record->m_rowId, record);
    addToParents(record);
}

// Overwrites records with what their rows hold now, using one query per table. A record whose row
// is not in the file gets no row and keeps its values.
void ModelContext::reread(const QList<Record *> &records)
{
    QHash<const QMetaObject *, QHash<qint64, Record *>> byTable;
    for (Record *record : records)
        byTable[record->metaObject()].insert(record->m_rowId, record);
    for (auto table = byTable.cbegin(); table != byTable.cend(); ++table) {
        const Schema::Table &spec = Schema::table(table.key());
        QJsonArray keys;
        for (qint64 key : table->keys())
            keys.append(key);
        // Read whole before any field is written: a written link may read its target with a query of its own.
        QList<QVariantList> rows;
        const QSqlError failure = readRows(
            selectSql(spec, { QStringLiteral("pk IN (SELECT value FROM json_each(?))") }, spec.selectColumns()),
            { QString::fromLatin1(QJsonDocument(keys).toJson(QJsonDocument::Compact)) }, [&](const QSqlQuery &query) {
                QVariantList row;
                // Value 0 is the key and the columns follow, so a table with 5 columns gives 6
                // values, 0 to 5.
                for (int i = 0; i <= int(spec.columns.size()); ++i)
                    row.append(query.value(i));
                rows.append(row);
            });
        if (failure.isValid()) {
            qCWarning(lcStorage, "%s could not be read back: %s", spec.name.constData(),
                qUtf8Printable(failure.databaseText()));
            // The records keep their values in memory and count as edited again, so a later
            // flush() tries to write them.
            for (Record *record : *table) {
                m_dirty.insert(record);
                m_edited.insert(record);
            }
            continue;
        }
        for (const QVariantList &row : std::as_const(rows)) {
            Record *record = table->value(row.value(0).toLongLong());
            if (!record)
                continue;
            record->m_loading = true;
            int i = 1;
            for (const Schema::Column &column : spec.columns) {
                const QVariant value = row.value(i++);
                if (column.kind != Kind::Link) {
                    spec.meta->property(column.property).write(record, fromColumn(column.kind, value));
                    continue;
                }
                // Links are compared by key, and one that already matches is left alone, which
                // spares loading its target.
                const qint64 rowId = value.isNull() ? 0 : value.toLongLong();
                const Record::Link link = record->m_links.value(column.name);
                const qint64 current = link.target ? link.target->m_rowId : link.rowId;
                if (current != rowId)
                    record->setLinkTarget(
                        column.name.constData(), rowId > 0 ? recordFor(column.target, rowId) : nullptr);
            }
            record->m_loading = false;
        }
    }
}

// Turns the current row into its record. The query must hold the key first and then the columns in
// table order, as selectColumns() lists them.
Record *ModelContext::materialize(const Schema::Table &table, const QSqlQuery &query)
{
    const qint64 rowId = query.value(0).toLongLong();
    QHash<qint64, Record *> &known = m_identity[table.meta];
    // A row already loaded gives the same object, and the row's values are not copied over it.
    // This is what lets pointers to records be compared.
    if (Record *existing = known.value(rowId))
        return existing;
    // Needs an invokable constructor that takes a QObject parent; without one newInstance() gives
    // null.
    Record *record = qobject_cast<Record *>(table.meta->newInstance(Q_ARG(QObject *, this)));
    Q_ASSERT(record);
    record->m_loading = true;
    int i = 1;
    for (const Schema::Column &column : table.columns) {
        const QVariant value = query.value(i++);
        // Only the key of the target is stored; the target itself is not loaded here, so fetching
        // one record does not pull in those it links to.
        if (column.kind == Kind::Link)
            record->m_links[column.name].rowId = value.isNull() ? 0 : value.toLongLong();
        else
            table.meta->property(column.property).write(record, fromColumn(column.kind, value));
    }
    record->m_loading = false;
    record->m_rowId = rowId;
    record->m_context = this;
    known.insert(rowId, record);
    return record;
}

// Hands rows to `row` while reading, so a read that breaks off has already delivered some.
// `restart` must discard them before the table is read a second time around the damage.
bool ModelContext::select(const Schema::Table &table, const Fetch &fetch, const QString &columns,
    const std::function<void(const QSqlQuery &)> &row, const std::function<void()> &restart)
{
    flush();
    // A table known to be damaged is read around its damage at once: a whole read would break off
    // again, or, answered from an index alone, count rows that cannot be read.
    QSqlError error = m_readBroken && m_damagedTables.contains(table.meta)
        ? readAroundDamage(table, fetch, columns, row)
        : readRows(selectSql(table, fetch, columns), fetch.args, row);
    // Tried once for a table: after that it is in m_damagedTables, and an error in the careful
    // read is final.
    if (error.isValid() && isDamage(error) && !m_damagedTables.contains(table.meta)) {
        restart();
        error = readAroundDamage(table, fetch, columns, row);
    }
    if (!error.isValid())
        return true;
    m_lastError = error.databaseText();
    qCWarning(lcStorage, "fetch of %s failed: %s", table.name.constData(), qPrintable(m_lastError));
    return false;
}

// Runs on the shared cached query, so `row` must not run the same SQL text; reread() gathers its
// rows first for that reason.
QSqlError ModelContext::readRows(
    const QString &sql, const QVariantList &args, const std::function<void(const QSqlQuery &)> &row)
{
    QSqlQuery &query = statement(sql);
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args[i]);
    if (query.exec())
        while (query.next())
            row(query);
    // next() returns false at the end and on an error alike, so the error is what tells a complete
    // read from one that broke off.
    const QSqlError error = query.lastError();
    query.finish();
    return error;
}

// Reads a damaged table through the keys of its readable rows. The key list is worked out once and
// kept until an insert, a removal or a revert clears it.
QSqlError ModelContext::readAroundDamage(const Schema::Table &table, const Fetch &fetch, const QString &columns,
    const std::function<void(const QSqlQuery &)> &row)
{
    if (!m_readBroken) {
        m_readBroken = true;
        // Nothing may be written from now on, whether or not the check has got this far.
        checkIntegrityInBackground();
    }
    m_damagedTables.insert(table.meta);
    auto readable = m_readable.constFind(table.meta);
    if (readable == m_readable.constEnd()) {
        readable = m_readable.insert(table.meta, readableKeys(m_db, table));
        qCWarning(lcStore, "%s has damaged pages: reading only its %lld rows that can still be read",
            table.name.constData(), qlonglong(readable->size()));
    }
    QJsonArray keys;
    for (qint64 key : *readable)
        keys.append(key);
    // The same question over the rows that can be read, each sought by its key; NOT INDEXED keeps the
    // read off the table's indexes, whose pages may be damaged too.
    Fetch within = fetch;
    // The brackets keep an OR in the caller's condition from escaping the key test: "a = ? OR b =
    // ?" becomes "pk IN (...) AND (a = ? OR b = ?)".
    within.where = QStringLiteral("pk IN (SELECT value FROM json_each(?))")
        + (fetch.where.isEmpty() ? QString() : QStringLiteral(" AND (") + fetch.where + u')');
    // Placeholders are filled by position and the key list stands first, so arguments 1, 2 become
    // keys, 1, 2.
    within.args.prepend(QString::fromLatin1(QJsonDocument(keys).toJson(QJsonDocument::Compact)));
    return readRows(selectSql(table, within, columns, true), within.args, row);
}

// A failed read gives an empty list, never a partial one; `ok` tells it from a read that found
// nothing.
QList<Record *> ModelContext::fetchRecords(const QMetaObject &type, const Fetch &fetch, bool *ok)
{
    QList<Record *> records;
    const Schema::Table &table = Schema::table(&type);
    const bool read = select(
        table, fetch, table.selectColumns(), [&](const QSqlQuery &query) { records.append(materialize(table, query)); },
        [&] { records.clear(); });
    if (ok)
        *ok = read;
    return read ? records : QList<Record *>();
}

// Reads the first column of each row without creating records. Failure is told through `ok`, as in
// fetchRecords().
template<typename T>
QList<T> ModelContext::fetchColumn(const Schema::Table &table, const Fetch &fetch, const QString &column, bool *ok)
{
    QList<T> values;
    const bool read = select(
        table, fetch, column, [&](const QSqlQuery &query) { values.append(query.value(0).value<T>()); },
        [&] { values.clear(); });
    if (ok)
        *ok = read;
    return read ? values : QList<T>();
}

QList<qint64> ModelContext::fetchKeys(const QMetaObject &type, const Fetch &fetch, bool *ok)
{
    return fetchColumn<qint64>(Schema::table(&type), fetch, QStringLiteral("pk"), ok);
}

QStringList ModelContext::fetchTexts(const QMetaObject &type, const Fetch &fetch, const QByteArray &column, bool *ok)
{
    const Schema::Table &table = Schema::table(&type);
    // The column name goes into the SQL unquoted, so it has to be a text column of the table;
    // debug builds check that.
    Q_ASSERT(std::any_of(table.columns.begin(), table.columns.end(),
        [&](const Schema::Column &known) { return known.name == column && known.kind == Schema::Kind::Text; }));
    return fetchColumn<QString>(table, fetch, QString::fromLatin1(column), ok);
}

// The result runs parallel to `keys`, with null where no row exists. For keys 4, 9, 4 with 4
// loaded, the first pass gives record, null, record, one query asks for 9, and the second pass
// fills the gap.
QList<Record *> ModelContext::recordsFor(const QMetaObject &type, const QList<qint64> &keys)
{
    // Taken by reference, so the records that fetchRecords() adds below can be looked up through
    // it.
    const QHash<qint64, Record *> &known = m_identity[&type];
    QList<Record *> records;
    records.reserve(keys.size());
    QJsonArray missing;
    for (qint64 key : keys) {
        Record *record = known.value(key);
        records.append(record);
        if (!record)
            missing.append(key);
    }
    if (missing.isEmpty())
        return records;
    // One statement for any number of keys: they travel as a single JSON array.
    const QByteArray list = QJsonDocument(missing).toJson(QJsonDocument::Compact);
    fetchRecords(type, { QStringLiteral("pk IN (SELECT value FROM json_each(?))"), { QString::fromLatin1(list) } });
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!records[i])
            records[i] = known.value(keys[i]);
    }
    return records;
}

// Gives 0 when the read fails. COUNT(*) yields a single row, and a limit or offset in the fetch
// applies to that row, not to the rows counted.
int ModelContext::countRecords(const QMetaObject &type, const Fetch &fetch)
{
    int n = 0;
    select(
        Schema::table(&type), fetch, QStringLiteral("COUNT(*)"),
        [&](const QSqlQuery &query) { n = query.value(0).toInt(); }, [&] { n = 0; });
    return n;
}

// One key gives a list of one element, so first() is valid; it is null when the row does not
// exist.
Record *ModelContext::recordFor(const QMetaObject *type, qint64 rowId)
{
    return recordsFor(*type, { rowId }).first();
}

// Reads the children from the file, after the flush in select(), so a child whose link was changed
// in memory is found under its new parent.
QList<Record *> ModelContext::childrenOf(Record *parent, const Schema::ChildList &list)
{
    const QList<Record *> children = fetchRecords(*list.childType,
        { QStringLiteral("\"%1\" = ?").arg(QString::fromLatin1(list.link)), { parent->m_rowId }, {}, -1 });
    // Each child knows its parent from now on, so deleting the child also takes it out of this list.
    for (Record *child : children)
        child->m_links[list.link].target = parent;
    return children;
}

// Visits the child lists that hold the record under its cascading links. Parents that are not
// loaded are passed over. `change` returns whether it altered the list, and only then is the
// parent's notify signal sent.
void ModelContext::forEachParentList(Record *record, const std::function<bool(Record::ChildList &)> &change)
{
    const Schema::Table &table = Schema::table(record->metaObject());
    for (const Schema::Column &column : table.columns) {
        if (column.kind != Kind::Link || !column.cascade)
            continue;
        Record *parent = record->m_links.value(column.name).target;
        if (!parent)
            continue;
        for (const Schema::ChildList &list : Schema::table(parent->metaObject()).children) {
            if (list.childType != table.meta || list.link != column.name)
                continue;
            auto it = parent->m_children.find(list.list);
            if (it == parent->m_children.end() || !change(*it))
                continue;
            const QMetaObject *meta = parent->metaObject();
            meta->property(meta->indexOfProperty(list.list.constData())).notifySignal().invoke(parent);
        }
    }
}

void ModelContext::dropFromParents(Record *record)
{
    forEachParentList(record, [record](Record::ChildList &list) { return list.items.removeOne(record); });
}

void ModelContext::addToParents(Record *record)
{
    forEachParentList(record, [record](Record::ChildList &list) {
        // A list that is not loaded is left alone. The check for the record keeps it from being
        // listed twice.
        if (!list.loaded || list.items.contains(record))
            return false;
        list.items.append(record);
        return true;
    });
}

// Takes a record and its loaded children out of memory without touching the file. The objects stay
// alive in m_removed, and replaced links go to m_clearedLinks, so revert() can undo it.
void ModelContext::detach(Record *record)
{
    // Children that are loaded go with their parent in memory; the file's cascades take the rest.
    for (const Schema::ChildList &list : Schema::table(record->metaObject()).children) {
        // A copy, because the nested call removes children from m_identity during the loop.
        const QList<Record *> loaded = m_identity.value(list.childType).values();
        for (Record *child : loaded) {
            // Matches by pointer or by key, since a child fetched on its own knows just the key of
            // its parent.
            const Record::Link link = child->m_links.value(list.link);
            if (!child->m_deleted && (link.target == record || link.rowId == record->m_rowId))
                detach(child);
        }
    }
    // Set before the parents and links are handled; from here markDirty() ignores the record, and
    // dropping it from m_dirty keeps flush() from updating a row about to go.
    record->m_deleted = true;
    m_dirty.remove(record);
    m_identity[record->metaObject()].remove(record->m_rowId);
    m_removed.append(record);
    dropFromParents(record);

    // Plain links to the record now read absent.
    for (const Schema::Table &table : Schema::tables()) {
        for (const Schema::Column &column : table.columns) {
            if (column.kind != Kind::Link || column.cascade || column.target != record->metaObject())
                continue;
            // Runs over a copy of the table's records, so a slot called by the notify signal may
            // load or remove records without disturbing the loop.
            for (Record *other : m_identity.value(table.meta)) {
                auto it = other->m_links.find(column.name);
                if (it == other->m_links.end() || (it->target != record && it->rowId != record->m_rowId))
                    continue;
                m_clearedLinks.append({ other, column.name, it->rowId, it->target });
                *it = {};
                table.meta->property(column.property).notifySignal().invoke(other);
            }
        }
    }
}

// Does nothing for null, for a record of another context or for one already removed. If no
// transaction can be opened, the record stays and m_lastError holds the reason.
void ModelContext::remove(Record *record)
{
    if (!record || record->m_context != this || record->m_deleted)
        return;
    const qint64 rowId = record->m_rowId;
    const QByteArray table = record->metaObject()->className();
    // Must come before the DELETE: a child moved from parent A to B in memory is still under A in
    // the file, and removing A would take it along by cascade.
    flush();
    if (!ensureTransaction())
        return;
    detach(record);
    noteRemoval(record->metaObject());
    m_readable.clear();
    // A failure reverts the work, which also brings back the record just detached.
    if (!execute(QStringLiteral("DELETE FROM \"%1\" WHERE pk = ?").arg(QString::fromLatin1(table)), { rowId }))
        failWork(m_lastSqlError);
}
