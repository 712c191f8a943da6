#pragma once

#include "Models/Concept.h"
#include "Storage/RecordLookup.h"

// The concept of one name, or null while the library has none of that name.
class ConceptLookup : public RecordLookup
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ key WRITE setKey NOTIFY keyChanged FINAL)
    Q_PROPERTY(Concept *concept READ found NOTIFY recordChanged FINAL)
public:
    explicit ConceptLookup(QObject *parent = nullptr) : RecordLookup(Concept::staticMetaObject, parent) { }
    Concept *found() const { return static_cast<Concept *>(record()); }
};
