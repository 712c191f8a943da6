#pragma once

#include "ListModels/ChildListModel.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"

// Saved highlights, newest first; of one episode when an episode id is set.
class HighlightsModel : public ChildListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString episodeId READ parentId WRITE setParentId NOTIFY parentIdChanged FINAL)
public:
    explicit HighlightsModel(QObject *parent = nullptr)
        : ChildListModel(Highlight::staticMetaObject, Episode::staticMetaObject, "episode",
            { "createdAt", Qt::DescendingOrder }, parent)
    {
    }
};
