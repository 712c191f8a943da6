#pragma once

#include "Storage/RecordListModel.h"

// Subscribed shows, most recently added first.
class ShowsModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ShowsModel(QObject *parent = nullptr);

protected:
    std::optional<Fetch> query() const override;
};
