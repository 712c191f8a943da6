#pragma once

#include "Screens/Discovery/PodcastListModel.h"
#include "Models/CuratedCanon.h"
#include "Platform/LatestRequest.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The browse page's editor's pick: the built-in catalogue, the selected cluster and its shows as
// directory records. A show's record is the one the directory gave for its id, once a lookup has
// answered, else one made from the catalogue row (name, host and feed, no artwork or genre), so every
// tile can be opened and subscribed with or without the directory. Main thread only.
class CuratedCatalogue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CuratedCanon canon READ canon CONSTANT FINAL)
    Q_PROPERTY(QString clusterId READ clusterId WRITE setClusterId NOTIFY clusterChanged FINAL)
    // The cluster whose id is clusterId, else the first; none (an empty id) for a catalogue without any.
    Q_PROPERTY(CuratedCluster activeCluster READ activeCluster NOTIFY clusterChanged FINAL)
    Q_PROPERTY(PodcastListModel *tiles READ tiles CONSTANT FINAL)

public:
    explicit CuratedCatalogue(QObject *parent = nullptr);
    // For tests: another catalogue.
    explicit CuratedCatalogue(const CuratedCanon &canon, QObject *parent = nullptr);

    const CuratedCanon &canon() const { return m_canon; }
    QString clusterId() const { return m_clusterId; }
    void setClusterId(const QString &id);
    CuratedCluster activeCluster() const;
    PodcastListModel *tiles() { return &m_tiles; }

    // Looks every show of the catalogue up in one directory request. A success replaces the records
    // found before; a failure keeps them and says nothing.
    Q_INVOKABLE void hydrate();
    // The editor's reason for picking the show with this directory id.
    Q_INVOKABLE QString whyOf(qint64 itunesId) const;

    static ITunesPodcast recordOf(const CuratedShow &show);

Q_SIGNALS:
    void clusterChanged();
    void hydrated();

private:
    void updateTiles();

    CuratedCanon m_canon;
    QString m_clusterId;
    QHash<qint64, ITunesPodcast> m_found;
    PodcastListModel m_tiles;
    LatestRequest m_lookup;
};
