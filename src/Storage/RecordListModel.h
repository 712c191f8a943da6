#pragma once

#include "Storage/ModelContext.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A live query for views: the records of one fetch, run again after every save of the context. Roles are
// "record" (the record object, whose fields notify on their own) and one role per stored field.
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use one of the concrete list models")
    Q_PROPERTY(ModelContext *context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)

public:
    ModelContext *context() const { return m_context; }
    void setContext(ModelContext *context);
    int limit() const { return m_limit; }
    void setLimit(int limit);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QObject *get(int row) const;
    const QList<Record *> &records() const { return m_records; }

public Q_SLOTS:
    void refresh();

Q_SIGNALS:
    void contextChanged();
    void countChanged();
    void limitChanged();

protected:
    RecordListModel(const QMetaObject &type, QObject *parent);
    // The fetch this model shows; an empty optional shows nothing.
    virtual std::optional<Fetch> query() const = 0;
    virtual QList<Record *> run(const Fetch &fetch);

private:
    const QMetaObject &m_type;
    QPointer<ModelContext> m_context;
    QList<Record *> m_records;
    int m_limit = -1;
};
