#pragma once

#include "Storage/Record.h"
#include "Storage/Schema.h"
#include "Storage/StoreChanges.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class QSqlQuery;

// What to fetch: a filter with bound values, an order, a limit and the rows to pass over first. `where`
// and `orderBy` name fields as columns (links by their field name, holding the linked row's key); values
// always travel in `args`.
struct Fetch
{
    QString where = {};
    QVariantList args = {};
    QString orderBy = {};
    int limit = -1;
    int offset = 0;
};

// The main context of the object store: one SQLite file, one identity map, main thread only. Writes go
// into one open transaction that save() commits, so a fetch always sees what was inserted or changed
// before it, and a failed save leaves the file as it was at the last good save.
class ModelContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store is opened at start-up")
    // Empty while the file is sound; what the window tells the user once the check finds it damaged.
    Q_PROPERTY(QString damage READ damage NOTIFY damageChanged FINAL)
public:
    ~ModelContext() override;

    // Opens (and on first use creates) the store. A file that is not a store of this schema version is
    // refused with a reason and left untouched.
    static std::unique_ptr<ModelContext> open(const QString &filePath, QString *error = nullptr);

    // Opening reads only the schema, so a file with damaged pages opens; this reads every page on a
    // worker thread. When it finds damage, `damage` says so in one sentence with the number of problems
    // (the whole report goes to the log), fetches read the rows that can still be read, and save()
    // writes nothing more: changes stay in memory for this run. A read that breaks off at a damaged page
    // before the check has found it stops saving too, and starts the check if it has not run. It runs once.
    void checkIntegrityInBackground();
    QString damage() const { return m_damage; }

    // Takes ownership. Refuses a record whose unique field is already taken; a refused record is
    // deleted later and must not be used.
    bool insert(Record *record, QString *error = nullptr);
    // Deletes the record with everything that cascades from it; links to it read absent from now on.
    // The object itself is freed after the next save.
    Q_INVOKABLE void remove(Record *record);
    Q_INVOKABLE bool save(QString *error = nullptr);
    bool hasChanges() const;

    // A failed read gives no records and sets `ok` (when given) to false.
    template<typename T> QList<T *> fetch(const Fetch &fetch = {}, bool *ok = nullptr)
    {
        return recordsAs<T>(fetchRecords(T::staticMetaObject, fetch, ok));
    }
    template<typename T> T *fetchById(const QString &id)
    {
        const QList<T *> found = fetch<T>({ QStringLiteral("id = ?"), { id }, {}, 1 });
        return found.isEmpty() ? nullptr : found.first();
    }
    template<typename T> int count(const Fetch &fetch = {}) { return countRecords(T::staticMetaObject, fetch); }

    QList<Record *> fetchRecords(const QMetaObject &type, const Fetch &fetch, bool *ok = nullptr);
    // The keys of what a fetch finds, in its order, without reading the records: long lists read their
    // records only for the rows that show.
    QList<qint64> fetchKeys(const QMetaObject &type, const Fetch &fetch, bool *ok = nullptr);
    // One text column of what a fetch finds, in its order, likewise without reading the records.
    QStringList fetchTexts(const QMetaObject &type, const Fetch &fetch, const QByteArray &column, bool *ok = nullptr);
    // The records of these keys, in their order, read together; null for a key that is no longer stored.
    QList<Record *> recordsFor(const QMetaObject &type, const QList<qint64> &keys);
    int countRecords(const QMetaObject &type, const Fetch &fetch);

    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    // After every save that wrote something, with what it changed; list models refresh on it.
    void saved(const StoreChanges &changes);
    void damageChanged();

private:
    friend class Record;
    explicit ModelContext(const QString &connectionName);

    bool prepareSchema(QString *error);
    bool execute(const QString &sql, const QVariantList &args = {}, QString *error = nullptr);
    QSqlQuery &statement(const QString &sql);
    // Runs a select of these columns with the fetch's values bound and hands over its rows; false when
    // it failed. Where a damaged page breaks the read off, `restart` forgets the rows handed so far and
    // the rows that can still be read are handed instead.
    bool select(const Schema::Table &table, const Fetch &fetch, const QString &columns,
        const std::function<void(const QSqlQuery &)> &row, const std::function<void()> &restart);
    QSqlError readRows(const QString &sql, const QVariantList &args, const std::function<void(const QSqlQuery &)> &row);
    QSqlError readAroundDamage(const Schema::Table &table, const Fetch &fetch, const QString &columns,
        const std::function<void(const QSqlQuery &)> &row);
    bool ensureTransaction();
    bool flush(QString *error = nullptr);
    void bindFields(QSqlQuery &query, const Schema::Table &table, Record *record) const;
    Record *materialize(const Schema::Table &table, const QSqlQuery &query);
    // One column of what a fetch finds, in its order; nothing when the read fails.
    template<typename T>
    QList<T> fetchColumn(const Schema::Table &table, const Fetch &fetch, const QString &column, bool *ok);
    Record *recordFor(const QMetaObject *type, qint64 rowId);
    QList<Record *> childrenOf(Record *parent, const Schema::ChildList &list);
    void markDirty(Record *record, const char *field);
    void noteRemoval(const QMetaObject *type);
    void detach(Record *record);
    void dropFromParents(Record *record);

    void checkpointInBackground(int walPages);

    QString m_connection;
    QString m_filePath;
    QSqlDatabase m_db;
    QFuture<void> m_checkpoint;
    QFuture<QString> m_integrity; // the worker's part alone: the destructor waits for it
    bool m_integrityChecked = false;
    QString m_damage;
    // A read broke off at a damaged page: nothing is saved, the tables where reads broke off are read
    // around their damage from then on, and each keeps the keys of its rows that can be read until a
    // row is added or removed.
    bool m_readBroken = false;
    QSet<const QMetaObject *> m_damagedTables;
    QHash<const QMetaObject *, QList<qint64>> m_readable;
    QHash<QString, QSqlQuery *> m_statements;
    QHash<const QMetaObject *, QHash<qint64, Record *>> m_identity;
    QSet<Record *> m_dirty;
    QList<Record *> m_removed; // since the last save
    QList<Record *> m_retired; // removed before the last save, freed at the next
    StoreChanges m_changes; // since the last save
    bool m_inTransaction = false;
    QString m_lastError;
};
