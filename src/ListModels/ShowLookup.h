#pragma once

#include "Models/Show.h"
#include "Storage/RecordLookup.h"

// The show of one id, or null while none with that id is stored.
class ShowLookup : public RecordLookup
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString showId READ key WRITE setKey NOTIFY keyChanged FINAL)
    Q_PROPERTY(Show *show READ show NOTIFY recordChanged FINAL)
public:
    explicit ShowLookup(QObject *parent = nullptr) : RecordLookup(Show::staticMetaObject, parent) { }
    Show *show() const { return static_cast<Show *>(record()); }
};
