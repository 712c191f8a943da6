#pragma once

#include "Storage/RecordListModel.h"

// A show's episodes (or all episodes when no show is set), newest first.
class EpisodesModel : public RecordListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString showId READ showId WRITE setShowId NOTIFY showIdChanged)
public:
    explicit EpisodesModel(QObject *parent = nullptr);
    QString showId() const { return m_showId; }
    void setShowId(const QString &showId);
Q_SIGNALS:
    void showIdChanged();

protected:
    std::optional<Fetch> query() const override;

private:
    QString m_showId;
};
