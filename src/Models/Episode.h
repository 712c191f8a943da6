#pragma once

#include "Models/TimedLine.h"
#include "Storage/Record.h"

#include <optional>

class Show;
class TranscriptLineModel;
class Highlight;
Q_MOC_INCLUDE("Models/Show.h")
Q_MOC_INCLUDE("Models/TranscriptLineModel.h")
Q_MOC_INCLUDE("Models/Highlight.h")

// One episode of a show.
class Episode : public Record
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Episodes come from the store")
    Q_CLASSINFO("tuvo.unique", "id")
    Q_CLASSINFO("tuvo.type.audioSize", "integer")
    Q_CLASSINFO("tuvo.link.show", "cascade")
    Q_CLASSINFO("tuvo.children.transcriptLines", "TranscriptLineModel.episode")
    Q_CLASSINFO("tuvo.children.highlights", "Highlight.episode")

    TUVO_FIELD(QString, id, Id)
    TUVO_FIELD(QString, guid, Guid)
    TUVO_FIELD(QString, title, Title)
    TUVO_FIELD(QString, episodeDescription, EpisodeDescription)
    TUVO_FIELD(QDateTime, pubDate, PubDate)
    TUVO_FIELD(double, duration, Duration)
    TUVO_FIELD(QString, audioUrl, AudioUrl)
    TUVO_FIELD(QString, audioType, AudioType)
    TUVO_FIELD(QVariant, audioSize, AudioSize)
    TUVO_FIELD(double, played, Played)
    TUVO_FIELD(double, position, Position)
    TUVO_FIELD(QDateTime, lastPlayedAt, LastPlayedAt)
    TUVO_FIELD(bool, downloaded, Downloaded)
    TUVO_FIELD(QDateTime, downloadedAt, DownloadedAt)
    TUVO_FIELD(QString, localFilePath, LocalFilePath)
    TUVO_FIELD(bool, transcribed, Transcribed)
    TUVO_FIELD(QDateTime, transcribedAt, TranscribedAt)
    TUVO_FIELD(QString, aiSummary, AiSummary)
    TUVO_FIELD(QStringList, aiTakeaways, AiTakeaways)
    TUVO_FIELD(QList<double>, aiTakeawayTimes, AiTakeawayTimes)
    TUVO_FIELD(QStringList, aiConcepts, AiConcepts)
    Q_PROPERTY(Show *show READ show WRITE setShow NOTIFY showChanged FINAL)
    Q_PROPERTY(QList<TranscriptLineModel *> transcriptLines READ transcriptLines NOTIFY transcriptLinesChanged
            STORED false FINAL)
    Q_PROPERTY(QList<Highlight *> highlights READ highlights NOTIFY highlightsChanged STORED false FINAL)
    // How many lines the transcript has, without handing the lines themselves to QML.
    Q_PROPERTY(int transcriptLineCount READ transcriptLineCount NOTIFY transcriptLinesChanged STORED false FINAL)
    // The transcript by start time; lines that start together keep the order the store gave them. It
    // notifies once for a batch of line changes (after the event loop's current turn), so storing or
    // deleting a transcript of thousands of lines sorts it once, not once per line.
    Q_PROPERTY(QList<TranscriptLineModel *> sortedTranscriptLines READ sortedTranscriptLines NOTIFY
            sortedTranscriptLinesChanged STORED false FINAL)
    Q_PROPERTY(bool inProgress READ isInProgress NOTIFY playedChanged STORED false FINAL)
    // So much of it was heard that playing it starts it again from the beginning.
    Q_PROPERTY(bool playedThrough READ isPlayedThrough NOTIFY playedChanged STORED false FINAL)

public:
    static constexpr double kPlayedThrough = 0.99;

    Q_INVOKABLE explicit Episode(QObject *parent = nullptr);
    Episode(const QString &id, const QString &guid, const QString &title, const QDateTime &pubDate, double duration,
        const QString &audioUrl, const QString &episodeDescription = {}, const QString &audioType = {},
        const QVariant &audioSize = {});

    Show *show() const;
    void setShow(Show *show);
    QList<TranscriptLineModel *> transcriptLines() const;
    QList<Highlight *> highlights() const;
    int transcriptLineCount() const { return int(transcriptLines().size()); }

    QList<TranscriptLineModel *> sortedTranscriptLines() const;
    // The sorted transcript as timed lines, each line's index as its id.
    QList<TimedLine> timedTranscript() const;
    bool isInProgress() const { return m_played > 0 && m_played < 1; }
    bool isPlayedThrough() const { return m_played >= kPlayedThrough; }

Q_SIGNALS:
    void showChanged();
    void transcriptLinesChanged();
    void highlightsChanged();
    void sortedTranscriptLinesChanged();

private:
    void linesChanged();

    mutable std::optional<QList<TranscriptLineModel *>> m_sortedLines;
    bool m_sortedLinesPending = false;
};
