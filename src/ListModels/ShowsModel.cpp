/*
 * Lists shows in one of two orders, chosen by a property. Changing the order refreshes the rows,
 * and the order also decides which record types and fields the list declares it depends on.
 */
#include "ListModels/ShowsModel.h"

#include "Models/Episode.h"
#include "Models/Show.h"

ShowsModel::ShowsModel(QObject *parent) : RecordListModel(Show::staticMetaObject, parent)
{
}

void ShowsModel::setOrder(Order order)
{
    if (m_order == order)
        return;
    m_order = order;
    Q_EMIT orderChanged();
    refresh();
}

std::optional<Fetch> ShowsModel::query() const
{
    if (m_order == NewestAdded)
        return Fetch { {}, {}, QStringLiteral("addedAt DESC") };
    // The (show, pubDate) index answers the latest date of each show without reading its episodes.
    return Fetch { {}, {},
        QStringLiteral("COALESCE((SELECT MAX(\"pubDate\") FROM \"Episode\" WHERE \"Episode\".\"show\" = \"Show\".pk), "
                       "\"Show\".\"addedAt\") DESC NULLS LAST, \"Show\".\"addedAt\" DESC NULLS LAST, \"Show\".pk") };
}

QList<RecordListModel::Reads> ShowsModel::reads() const
{
    // The latest-episode order is computed from episodes, so a changed pubDate or show link can
    // move a show; the base class's reads alone would not name them.
    QList<Reads> all = RecordListModel::reads();
    if (m_order == LatestEpisode)
        all.append({ &Episode::staticMetaObject, { QByteArrayLiteral("pubDate"), QByteArrayLiteral("show") } });
    return all;
}
