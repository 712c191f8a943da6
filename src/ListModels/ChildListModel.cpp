/*
 * Lists the records whose link column refers to one parent, which is chosen by its id. Setting
 * another id triggers a reload, and query() builds its condition from the id stored then.
 */
#include "ListModels/ChildListModel.h"

ChildListModel::ChildListModel(
    const QMetaObject &type, const QMetaObject &parentType, QByteArray link, Order order, QObject *parent)
    : RecordListModel(type, parent), m_type(type), m_parentType(parentType), m_link(std::move(link)), m_order(order)
{
}

void ChildListModel::setParentId(const QString &parentId)
{
    if (m_parentId == parentId)
        return;
    m_parentId = parentId;
    Q_EMIT parentIdChanged();
    reload();
}

std::optional<Fetch> ChildListModel::query() const
{
    // The pk tie-break gives rows with equal order values a fixed sequence.
    const QString orderBy
        = QStringLiteral("\"%1\" %2, pk ASC")
              .arg(QString::fromLatin1(m_order.field),
                  m_order.direction == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    if (m_parentId.isEmpty())
        return Fetch { {}, {}, orderBy };
    // Names cannot be bound in SQL, so they are quoted into the text, while the id is bound. An id
    // without a parent row makes the subquery NULL, which matches nothing.
    return Fetch { QStringLiteral("\"%1\" = (SELECT pk FROM \"%2\" WHERE id = ?)")
                       .arg(QString::fromLatin1(m_link), QString::fromLatin1(m_parentType.className())),
        { m_parentId }, orderBy };
}

QList<RecordListModel::Reads> ChildListModel::reads() const
{
    return { { &m_type, { m_link, m_order.field } } };
}
