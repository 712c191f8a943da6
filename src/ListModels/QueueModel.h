#pragma once

#include "Storage/RecordListModel.h"

// The play queue in play order; entries with equal positions keep the order they were made in.
class QueueModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit QueueModel(QObject *parent = nullptr);

protected:
    std::optional<Fetch> query() const override;
};
