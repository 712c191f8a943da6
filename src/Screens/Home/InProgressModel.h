#pragma once

#include "Storage/RecordListModel.h"

// Episodes started and not finished (0 < played < 1), newest publication first.
class InProgressModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit InProgressModel(QObject *parent = nullptr);

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;
};
