/*
 * Lists the records of one type whose fields contain a key. setKey stores a changed key and
 * reloads; query() builds the condition from the fields and the key, or no fetch at all for an
 * empty key.
 */
#include "Screens/Discovery/MatchListModel.h"

MatchListModel::MatchListModel(
    const QMetaObject &type, QStringList fields, QList<QByteArray> reads, QString orderBy, int limit, QObject *parent)
    : RecordListModel(type, parent),
      m_type(type),
      m_fields(std::move(fields)),
      m_reads(std::move(reads)),
      m_orderBy(std::move(orderBy))
{
    setLimit(limit);
}

void MatchListModel::setKey(const QString &key)
{
    if (m_key == key)
        return;
    m_key = key;
    reload();
}

std::optional<Fetch> MatchListModel::query() const
{
    if (m_key.isEmpty())
        return std::nullopt;
    // The key is a bound value compared as a literal, so "%", "_" or quotes in it match only themselves.
    QStringList tests;
    QVariantList args;
    // Each "?" needs its own argument, so the key is added once per field: title and host give
    // "tuvo_contains(title, ?) OR tuvo_contains(host, ?)" with the key twice.
    for (const QString &field : m_fields) {
        tests.append(QStringLiteral("tuvo_contains(%1, ?)").arg(field));
        args.append(m_key);
    }
    return Fetch { tests.join(QStringLiteral(" OR ")), args, m_orderBy, limit() };
}

QList<RecordListModel::Reads> MatchListModel::reads() const
{
    return { { &m_type, m_reads } };
}
