#include "Models/Show.h"

#include "Models/Episode.h"
#include "Storage/Schema.h"

namespace {
const Schema::RecordType table { Show::staticMetaObject, 1 };
}

Show::Show(QObject *parent) : Record(parent)
{
    m_autoQueue = QStringLiteral("off");
}

Show::Show(const QString &id, const QString &title, const QString &host, const QString &feedUrl,
    const QString &artworkUrl, const QString &publisher, const QString &showDescription, const QString &category,
    const QVariant &itunesId, const QDateTime &addedAt, const QString &autoQueue)
    : Show()
{
    m_id = id;
    m_title = title;
    m_host = host;
    m_feedUrl = feedUrl;
    m_artworkUrl = artworkUrl;
    m_publisher = publisher;
    m_showDescription = showDescription;
    m_category = category;
    m_itunesId = itunesId;
    m_addedAt = addedAt;
    m_autoQueue = autoQueue;
}

QList<Episode *> Show::episodes() const
{
    return recordsAs<Episode>(children("episodes"));
}
