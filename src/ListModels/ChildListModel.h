#pragma once

#include "Storage/RecordListModel.h"

// The children of one parent record (found by its id) through a link field, in a fixed order with the
// store's insertion order as the tiebreak; all records of the type while no parent is set. The concrete
// lists only name the types, the link and the order.
class ChildListModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use one of the concrete list models")
    Q_PROPERTY(QString parentId READ parentId WRITE setParentId NOTIFY parentIdChanged FINAL)

public:
    QString parentId() const { return m_parentId; }
    void setParentId(const QString &parentId);

Q_SIGNALS:
    void parentIdChanged();

protected:
    struct Order
    {
        QByteArray field;
        Qt::SortOrder direction;
    };

    ChildListModel(
        const QMetaObject &type, const QMetaObject &parentType, QByteArray link, Order order, QObject *parent);
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;

private:
    const QMetaObject &m_type;
    const QMetaObject &m_parentType;
    const QByteArray m_link;
    const Order m_order;
    QString m_parentId;
};
