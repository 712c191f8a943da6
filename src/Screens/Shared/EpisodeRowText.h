#pragma once

#include "Models/Episode.h"
#include "Models/Show.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

// The texts an episode row shows, formatted here rather than by script calls from the row: a list
// rebinds every row it scrolls past, and each script call to a formatter made strings for the script
// heap, whose collection stalled the scroll. `title` and `showTitle` are Fmt.label of the titles,
// `date` and `duration` are Fmt.date and Fmt.dur.
class EpisodeRowText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Episode *episode READ episode WRITE setEpisode NOTIFY episodeChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY textChanged FINAL)
    Q_PROPERTY(QString showTitle READ showTitle NOTIFY textChanged FINAL)
    Q_PROPERTY(QString date READ date NOTIFY textChanged FINAL)
    Q_PROPERTY(QString duration READ duration NOTIFY textChanged FINAL)

public:
    explicit EpisodeRowText(QObject *parent = nullptr);

    Episode *episode() const { return m_episode; }
    void setEpisode(Episode *episode);
    QString title() const { return m_title; }
    QString showTitle() const { return m_showTitle; }
    QString date() const { return m_date; }
    QString duration() const { return m_duration; }

Q_SIGNALS:
    void episodeChanged();
    void textChanged();

private:
    void followShow();
    void update();

    QPointer<Episode> m_episode;
    QPointer<Show> m_show;
    QString m_title;
    QString m_showTitle;
    QString m_date;
    QString m_duration;
};
