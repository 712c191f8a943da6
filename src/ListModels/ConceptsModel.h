#pragma once

#include "Storage/RecordListModel.h"

// Every concept of the library, in the order the store keeps them.
class ConceptsModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ConceptsModel(QObject *parent = nullptr);

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;
};
