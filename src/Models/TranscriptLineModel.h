#pragma once

#include "Models/TimedLine.h"
#include "Storage/Record.h"

class Episode;
Q_MOC_INCLUDE("Models/Episode.h")

// One timed line of an episode's transcript.
class TranscriptLineModel : public Record
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Transcript lines come from the store")
    Q_CLASSINFO("tuvo.link.episode", "cascade")

    TUVO_FIELD(double, t, T)
    TUVO_FIELD(QString, text, Text)
    TUVO_FIELD(QString, speaker, Speaker)
    TUVO_FIELD(qint64, lineIndex, LineIndex)
    Q_PROPERTY(Episode *episode READ episode WRITE setEpisode NOTIFY episodeChanged FINAL)

public:
    Q_INVOKABLE explicit TranscriptLineModel(QObject *parent = nullptr);
    TranscriptLineModel(double t, const QString &text, const QString &speaker, qint64 lineIndex);
    // A stored line of `line`, its id as the line index.
    explicit TranscriptLineModel(const TimedLine &line);

    TimedLine timedLine() const { return { m_lineIndex, m_t, m_text, m_speaker }; }

    Episode *episode() const;
    void setEpisode(Episode *episode);

Q_SIGNALS:
    void episodeChanged();
};
