#pragma once

#include "Storage/RecordListModel.h"

// Subscribed shows, most recently added first, or by their latest episode.
class ShowsModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Order order READ order WRITE setOrder NOTIFY orderChanged FINAL)

public:
    enum Order {
        NewestAdded,
        // Newest latest episode first; a show without episodes by the date it was added, a show without
        // any date last, equal dates newest added first.
        LatestEpisode,
    };
    Q_ENUM(Order)

    explicit ShowsModel(QObject *parent = nullptr);

    Order order() const { return m_order; }
    void setOrder(Order order);

Q_SIGNALS:
    void orderChanged();

protected:
    std::optional<Fetch> query() const override;
    QList<Reads> reads() const override;

private:
    Order m_order = NewestAdded;
};
