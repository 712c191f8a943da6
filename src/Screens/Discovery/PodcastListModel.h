#pragma once

#include "Directory/ITunesPodcast.h"
#include "ListModels/ValueListModel.h"

#include <QtQml/qqmlregistration.h>

// Directory records as the browse page's grids show them, in the order given; delegates read the
// record as `podcast`.
class PodcastListModel : public ValueListModel<ITunesPodcast>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Directory requests and the catalogue fill it")

public:
    explicit PodcastListModel(QObject *parent = nullptr) : ValueListModel("podcast", parent) { }
};
