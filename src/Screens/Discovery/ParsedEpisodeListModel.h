#pragma once

#include "Feeds/ParsedEpisode.h"
#include "ListModels/ValueListModel.h"

#include <QtQml/qqmlregistration.h>

// Feed items for a list, in feed order; delegates read the item as `episode`.
class ParsedEpisodeListModel : public ValueListModel<ParsedEpisode>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The feed preview fills it")

public:
    explicit ParsedEpisodeListModel(QObject *parent = nullptr) : ValueListModel("episode", parent) { }
};
