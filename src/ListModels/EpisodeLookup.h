#pragma once

#include "Models/Episode.h"
#include "Storage/RecordLookup.h"

// The episode of one id, or null while none with that id is stored.
class EpisodeLookup : public RecordLookup
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString episodeId READ key WRITE setKey NOTIFY keyChanged FINAL)
    Q_PROPERTY(Episode *episode READ episode NOTIFY recordChanged FINAL)
public:
    explicit EpisodeLookup(QObject *parent = nullptr) : RecordLookup(Episode::staticMetaObject, parent) { }
    Episode *episode() const { return static_cast<Episode *>(record()); }
};
