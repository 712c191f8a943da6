#include "Storage/ReadableKeys.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <limits>
#include <utility>

namespace {

// Reads the rows of `query` (bound and ready) into `keys`; false, with nothing added, when the read
// breaks off.
bool readKeys(QSqlQuery &query, QList<qint64> &keys)
{
    QList<qint64> found;
    const bool ran = query.exec();
    while (ran && query.next())
        found.append(query.value(0).toLongLong());
    const bool ok = ran && !query.lastError().isValid();
    query.finish();
    if (ok)
        keys += found;
    return ok;
}

} // namespace

QList<qint64> readableKeys(const QSqlDatabase &db, const Schema::Table &table)
{
    // NOT INDEXED: only the table's own pages are read, whatever its indexes hold.
    const QString from = QStringLiteral("SELECT %1 FROM \"%2\" NOT INDEXED WHERE ")
                             .arg(table.selectColumns(), QString::fromLatin1(table.name));
    QSqlQuery range(db);
    range.setForwardOnly(true);
    range.prepare(from + QStringLiteral("pk BETWEEN ? AND ? ORDER BY pk"));
    // A single key is sought directly: a range also steps past its last row, onto the next page.
    QSqlQuery single(db);
    single.setForwardOnly(true);
    single.prepare(from + QStringLiteral("pk = ?"));

    qint64 last = std::numeric_limits<qint64>::max();
    QSqlQuery highest(db);
    if (highest.exec(QStringLiteral("SELECT max(pk) FROM \"%1\" NOT INDEXED").arg(QString::fromLatin1(table.name)))
        && highest.next() && !highest.value(0).isNull())
        last = highest.value(0).toLongLong();
    highest.finish();

    QList<qint64> keys;
    // Ranges still to read, the next one last: keys come out in ascending order.
    QList<std::pair<qint64, qint64>> pending { { 1, last } };
    while (!pending.isEmpty()) {
        const auto [low, high] = pending.takeLast();
        if (low == high) {
            single.bindValue(0, low);
            readKeys(single, keys);
            continue;
        }
        range.bindValue(0, low);
        range.bindValue(1, high);
        if (readKeys(range, keys))
            continue;
        const qint64 middle = low + (high - low) / 2;
        pending.append({ middle + 1, high });
        pending.append({ low, middle });
    }
    return keys;
}
