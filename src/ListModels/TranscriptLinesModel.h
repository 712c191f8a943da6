#pragma once

#include "ListModels/ChildListModel.h"
#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"

// An episode's transcript lines by start time; lines that start together keep the order they were stored in.
class TranscriptLinesModel : public ChildListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString episodeId READ parentId WRITE setParentId NOTIFY parentIdChanged FINAL)
public:
    explicit TranscriptLinesModel(QObject *parent = nullptr)
        : ChildListModel(TranscriptLineModel::staticMetaObject, Episode::staticMetaObject, "episode",
            { "t", Qt::AscendingOrder }, parent)
    {
    }
};
