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
struct sqlite3;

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
// before it. A save that fails leaves the file and memory as they were at the last good save: records
// inserted since are taken out (they read as deleted, and are freed at the next save), records removed
// since come back, and edited records read their fields from the file again. So nothing that did not
// reach the file can act later. Once a write fails, the rest of that work is refused until save() is
// called, which then fails too: work is stored whole or not at all.
class ModelContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store is opened at start-up")
    // Empty while the file can be written; otherwise what the window tells the user about it (it is
    // read-only, or the check found it damaged), in one sentence.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged FINAL)
public:
    ~ModelContext() override;

    // Opens (and on first use creates) the store. A file that is not a store of this schema version is
    // refused with a reason and left untouched. A file this user cannot write opens read-only: `notice`
    // says so, and every insert, removal and save is refused.
    static std::unique_ptr<ModelContext> open(const QString &filePath, QString *error = nullptr);

    // Opening reads only the schema, so a file with damaged pages opens; this reads every page on a
    // worker thread. When it finds damage, `notice` says so in one sentence with the number of problems
    // (the whole report goes to the log), fetches read the rows that can still be read, and nothing is
    // written any more. A read that breaks off at a damaged page before the check has found it stops
    // writes too, and starts the check if it has not run. It runs once.
    void checkIntegrityInBackground();
    QString notice() const { return m_notice; }

    // Takes ownership. Refuses a record whose unique field is already taken, and any record while the
    // file cannot be written; a refused record is deleted later and must not be used. Its row key is
    // new: keys are never handed out twice, not even after a failed save.
    bool insert(Record *record, QString *error = nullptr);
    // Deletes the record with everything that cascades from it; links to it read absent from now on.
    // The object itself is freed after the next save. While the file cannot be written nothing is
    // deleted, and the save that follows says why.
    Q_INVOKABLE void remove(Record *record);
    // Gives false, with the reason in `error`, when anything since the last good save did not reach the
    // file; memory is then as the file is (see above).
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

    // Why the last refused insert or failed save failed, in words that finish "Couldn't save …: " ("the
    // disk is full").
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    // After every save that wrote something, with what it changed, and after a failed one with what it
    // put back; list models refresh on it.
    void saved(const StoreChanges &changes);
    void noticeChanged();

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
    // Why nothing may be written now, or empty.
    QString writeRefusal() const;
    bool flush(QString *error = nullptr);
    void bindFields(QSqlQuery &query, const Schema::Table &table, Record *record, int first = 0) const;
    qint64 nextKey(const Schema::Table &table, QString *error);
    bool writeKeyMarks();
    // A write failed: the file's transaction is rolled back and memory follows it; the rest of the work
    // is refused until save() reports the failure.
    void failWork(const QSqlError &error);
    void revert();
    void restore(Record *record);
    // Reads the stored fields of these records from the file again; those that cannot be read are
    // left as they are and stay to be saved.
    void reread(const QList<Record *> &records);
    void forgetPending();
    Record *materialize(const Schema::Table &table, const QSqlQuery &query);
    // One column of what a fetch finds, in its order; nothing when the read fails.
    template<typename T>
    QList<T> fetchColumn(const Schema::Table &table, const Fetch &fetch, const QString &column, bool *ok);
    Record *recordFor(const QMetaObject *type, qint64 rowId);
    QList<Record *> childrenOf(Record *parent, const Schema::ChildList &list);
    void markDirty(Record *record, const char *field);
    void noteRemoval(const QMetaObject *type);
    void detach(Record *record);
    // Calls `change` on each loaded list of a parent that holds `record`; a list it changes is announced.
    void forEachParentList(Record *record, const std::function<bool(Record::ChildList &)> &change);
    void dropFromParents(Record *record);
    void addToParents(Record *record);

    void checkpointInBackground(int walPages);

    QString m_connection;
    QString m_filePath;
    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    QFuture<void> m_checkpoint;
    QFuture<QString> m_integrity; // the worker's part alone: the destructor waits for it
    bool m_integrityChecked = false;
    QString m_notice;
    bool m_damaged = false;
    bool m_readOnly = false;
    // A read broke off at a damaged page: nothing is saved, the tables where reads broke off are read
    // around their damage from then on, and each keeps the keys of its rows that can be read until a
    // row is added or removed.
    bool m_readBroken = false;
    QSet<const QMetaObject *> m_damagedTables;
    QHash<const QMetaObject *, QList<qint64>> m_readable;
    QHash<QString, QSqlQuery *> m_statements;
    QHash<const QMetaObject *, QHash<qint64, Record *>> m_identity;
    QSet<Record *> m_dirty;
    // What a failed save puts back, since the last good save: the records inserted, removed and edited,
    // and the plain links that removals cleared.
    QList<Record *> m_inserted;
    QList<Record *> m_removed;
    QSet<Record *> m_edited;
    struct ClearedLink
    {
        QPointer<Record> record;
        QByteArray field;
        qint64 rowId = 0;
        QPointer<Record> target;
    };
    QList<ClearedLink> m_clearedLinks;
    // Edits refused for a taken unique value: read back from the file once the rest is saved.
    QSet<Record *> m_refused;
    QString m_refusal;
    QList<Record *> m_retired; // removed before the last save (or taken out by a failed one), freed at the next
    StoreChanges m_changes; // since the last save
    // What a failed write put back, told with the save that reports it (or in the next turn).
    StoreChanges m_putBack;
    // The highest row key handed out per table, by this run or before it (kept in the file's metadata),
    // so a key is never handed out twice.
    QHash<const QMetaObject *, qint64> m_lastKey;
    QSet<const QMetaObject *> m_keyed; // tables that took new keys since the last good save
    QString m_workFailure;
    bool m_inTransaction = false;
    QString m_lastError;
    QSqlError m_lastSqlError; // of the last statement execute() ran that failed
};
