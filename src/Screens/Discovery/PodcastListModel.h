#pragma once

#include "Directory/ITunesPodcast.h"
#include "ListModels/ValueListModel.h"

#include <QtQml/qqmlregistration.h>
#include <algorithm>

// Directory records as the browse page's grids show them, in the order given; delegates read the
// record as `podcast`.
class PodcastListModel : public ValueListModel<ITunesPodcast>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Directory requests and the catalogue fill it")

public:
    explicit PodcastListModel(QObject *parent = nullptr) : ValueListModel("podcast", parent) { }

    // The row of the first record with this directory id, or -1.
    Q_INVOKABLE int rowOf(qint64 collectionId) const
    {
        const auto &records = values();
        const auto it = std::find_if(records.begin(), records.end(),
            [collectionId](const ITunesPodcast &record) { return record.collectionId == collectionId; });
        return it == records.end() ? -1 : int(it - records.begin());
    }
};
