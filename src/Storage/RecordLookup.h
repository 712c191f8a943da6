#pragma once

#include "Storage/ModelContext.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// One record found by its unique field and kept current for a view: it reads null once the record is
// deleted and appears when a record with that value is inserted, so a page given an id never holds a
// record that is gone.
class RecordLookup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use one of the concrete lookups")
    Q_PROPERTY(ModelContext *context READ context WRITE setContext NOTIFY contextChanged FINAL)

public:
    ModelContext *context() const { return m_context; }
    void setContext(ModelContext *context);

Q_SIGNALS:
    void contextChanged();
    void keyChanged();
    void recordChanged();

protected:
    RecordLookup(const QMetaObject &type, QObject *parent);
    QString key() const { return m_key; }
    void setKey(const QString &key);
    Record *record() const { return m_record; }

private:
    void find();

    const QMetaObject &m_type;
    QPointer<ModelContext> m_context;
    QString m_key;
    QPointer<Record> m_record;
};
