/*
 * Joins a fixed catalogue of clusters with directory records fetched later. The tile model is
 * rebuilt from the active cluster at construction, on a cluster change and after a successful
 * lookup, so tiles are there before the directory answers. Records are matched to catalogue rows
 * by their directory id.
 */
#include "Screens/Discovery/CuratedCatalogue.h"

#include "Directory/ITunesService.h"

CuratedCatalogue::CuratedCatalogue(QObject *parent) : CuratedCatalogue(CuratedCanon::ai(), parent)
{
}

CuratedCatalogue::CuratedCatalogue(const CuratedCanon &canon, QObject *parent)
    : QObject(parent), m_canon(canon), m_clusterId(canon.clusters.isEmpty() ? QString() : canon.clusters.first().id)
{
    updateTiles();
}

void CuratedCatalogue::setClusterId(const QString &id)
{
    if (m_clusterId == id)
        return;
    m_clusterId = id;
    // The tiles change before the signal goes out, so a listener to clusterChanged already finds
    // the new cluster's shows in the model.
    updateTiles();
    Q_EMIT clusterChanged();
}

CuratedCluster CuratedCatalogue::activeCluster() const
{
    for (const CuratedCluster &cluster : m_canon.clusters)
        if (cluster.id == m_clusterId)
            return cluster;
    return m_canon.clusters.isEmpty() ? CuratedCluster() : m_canon.clusters.first();
}

void CuratedCatalogue::hydrate()
{
    ITunesService::lookup(m_canon.allItunesIds(), m_lookup.start(), [this](const DirectoryResult &result) {
        m_lookup.end();
        if (result.error)
            return;
        QHash<qint64, ITunesPodcast> found;
        for (const ITunesPodcast &podcast : result.podcasts)
            found.insert(podcast.collectionId, podcast);
        // The whole map is replaced: a show that this answer lacks goes back to its catalogue row.
        m_found = std::move(found);
        updateTiles();
        Q_EMIT hydrated();
    });
}

// Searches all clusters, not just the active one. A show listed twice gives its first reason, an
// unknown id an empty string.
QString CuratedCatalogue::whyOf(qint64 itunesId) const
{
    for (const CuratedCluster &cluster : m_canon.clusters)
        for (const CuratedShow &show : cluster.shows)
            if (show.itunesId == itunesId)
                return show.why;
    return {};
}

ITunesPodcast CuratedCatalogue::recordOf(const CuratedShow &show)
{
    ITunesPodcast record;
    record.collectionId = show.itunesId;
    record.collectionName = show.title;
    record.artistName = show.host;
    record.feedUrl = show.feedUrl;
    return record;
}

void CuratedCatalogue::updateTiles()
{
    QList<ITunesPodcast> records;
    for (const CuratedShow &show : activeCluster().shows)
        records.append(m_found.value(show.itunesId, recordOf(show)));
    m_tiles.setValues(records);
}
