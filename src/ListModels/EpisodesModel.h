#pragma once

#include "ListModels/ChildListModel.h"
#include "Models/Episode.h"
#include "Models/Show.h"

// A show's episodes (or all episodes when no show is set), newest first.
class EpisodesModel : public ChildListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString showId READ parentId WRITE setParentId NOTIFY parentIdChanged FINAL)
public:
    explicit EpisodesModel(QObject *parent = nullptr)
        : ChildListModel(
            Episode::staticMetaObject, Show::staticMetaObject, "show", { "pubDate", Qt::DescendingOrder }, parent)
    {
    }
};
