#include "Models/QueueItem.h"

#include "Models/Episode.h"
#include "Storage/Schema.h"

namespace {
const Schema::RecordType table { QueueItem::staticMetaObject, 7,
    { QStringLiteral("CREATE INDEX IF NOT EXISTS \"QueueItem_position\" ON \"QueueItem\"(\"position\")") } };
}

QueueItem::QueueItem(QObject *parent) : Record(parent)
{
}

QueueItem::QueueItem(const QString &id, qint64 position, const QString &addedReason, const QDateTime &addedAt)
    : QueueItem()
{
    m_id = id;
    m_position = position;
    m_addedReason = addedReason;
    m_addedAt = addedAt;
}

Episode *QueueItem::episode() const
{
    return static_cast<Episode *>(linkTarget("episode"));
}

void QueueItem::setEpisode(Episode *episode)
{
    setLinkTarget("episode", episode);
}
