#pragma once

#include "Models/Episode.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The transcript line being spoken at `time` in `episode`: the last line that started at or before it
// (lines have no end). It keeps its own copy of the lines' timed text by start time, made again only when
// the episode, the number of its lines or its transcription time changes, so a player tick costs one
// binary search; a transcript stored again with as many lines as before is still a new transcript.
class ActiveLineLookup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Episode *episode READ episode WRITE setEpisode NOTIFY episodeChanged FINAL)
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged FINAL)
    // How many lines the copy holds: none means the episode has no transcript.
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged FINAL)
    // Whether a line has started by `time`; the fields below are empty otherwise.
    Q_PROPERTY(bool active READ active NOTIFY lineChanged FINAL)
    Q_PROPERTY(double start READ start NOTIFY lineChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY lineChanged FINAL)
    // A line may have no speaker at all, or one whose label is empty: `hasSpeaker` tells them apart.
    Q_PROPERTY(QString speaker READ speaker NOTIFY lineChanged FINAL)
    Q_PROPERTY(bool hasSpeaker READ hasSpeaker NOTIFY lineChanged FINAL)

public:
    explicit ActiveLineLookup(QObject *parent = nullptr);

    Episode *episode() const { return m_episode; }
    void setEpisode(Episode *episode);
    double time() const { return m_time; }
    void setTime(double time);

    int lineCount() const { return int(m_lines.size()); }
    bool active() const { return m_index >= 0; }
    double start() const { return active() ? m_lines[m_index].t : 0; }
    QString text() const { return active() ? m_lines[m_index].text : QString(); }
    QString speaker() const { return active() ? m_lines[m_index].speaker : QString(); }
    bool hasSpeaker() const { return active() && !m_lines[m_index].speaker.isNull(); }

    // What the copy was made from: the episode's id, its number of lines and its transcription time.
    static QString cacheKey(const Episode *episode);

Q_SIGNALS:
    void episodeChanged();
    void timeChanged();
    void linesChanged();
    void lineChanged();

private:
    void refresh(bool force);
    void locate(bool force);

    QPointer<Episode> m_episode;
    double m_time = 0;
    QString m_key;
    QList<TimedLine> m_lines;
    qsizetype m_index = -1;
};
