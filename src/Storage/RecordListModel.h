#pragma once

#include "Storage/ModelContext.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// A live query for views: the records of one fetch. After a save that changed what the query reads, it
// runs again and the difference reaches the views as row removes, inserts and moves, so a view keeps its
// scroll position and current item; changed fields of a row notify through the record itself. The query
// reads only the rows' keys; a row's record is read when something asks for it, with its neighbours, so a
// list of tens of thousands opens and refreshes at the cost of the rows that show. Roles are
// "record" (the record object) and one role per stored field. Built in QML, it runs its query once, when
// all its properties are set: a context bound before the parent id must not fetch every record first.
class RecordListModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("Use one of the concrete list models")
    Q_PROPERTY(ModelContext *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged FINAL)
    // The first row's record, null without rows: what a view reads of a list limited to one row.
    Q_PROPERTY(QObject *first READ first NOTIFY firstChanged FINAL)

public:
    ModelContext *context() const { return m_context; }
    void setContext(ModelContext *context);
    int limit() const { return m_limit; }
    void setLimit(int limit);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override;
    void componentComplete() override;

    Q_INVOKABLE QObject *get(int row) const;
    QObject *first() const { return get(0); }
    Q_INVOKABLE int indexOf(QObject *record) const;
    // Every row's record, read now where not yet read; a row whose record is already gone (removed, not
    // yet saved) is left out.
    QList<Record *> records() const;

public Q_SLOTS:
    // Runs the query again and applies the difference.
    void refresh();

Q_SIGNALS:
    void contextChanged();
    void countChanged();
    void limitChanged();
    void firstChanged();

protected:
    // What a query reads of one record type: rows coming and going, and these fields.
    struct Reads
    {
        const QMetaObject *type = nullptr;
        QList<QByteArray> fields;
    };

    RecordListModel(const QMetaObject &type, QObject *parent);
    // The fetch this model shows; an empty optional shows nothing.
    virtual std::optional<Fetch> query() const = 0;
    // The fields whose change can add, drop or reorder rows (those of the filter and the order). By
    // default every stored field of the model's type.
    virtual QList<Reads> reads() const;
    // After the rows changed.
    virtual void rowsApplied() { }
    // The query itself changed (another parent, another text): the rows are read again and replaced.
    void reload();

private:
    void onSaved(const StoreChanges &changes);
    QList<qint64> fetchKeys();
    void apply(const QList<qint64> &next);
    // Signals what the rows' change changed of the count and the first row.
    void announce(qsizetype countBefore, std::optional<qint64> firstBefore);
    std::optional<qint64> firstKey() const { return m_keys.isEmpty() ? std::nullopt : std::optional(m_keys.first()); }
    Record *recordAt(qsizetype row) const;
    void read(qsizetype from, qsizetype to) const;

    const QMetaObject &m_type;
    QPointer<ModelContext> m_context;
    QList<qint64> m_keys;
    // The record of each key once read, null before.
    mutable QList<Record *> m_records;
    // The rows of m_records still null.
    mutable qsizetype m_unread = 0;
    int m_limit = -1;
    bool m_building = false;
};
