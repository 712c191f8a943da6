#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class EpisodeInsights;

// One episode's AI work for its page, reached as AppStore.insight(episodeId): the running analyses, the
// last question's answer, and the suggested questions. Requests are numbered: only the newest question's
// reply is shown and ends the waiting, and an analysis stores its result only while the episode exists,
// its transcript is the one that was sent, and no later analysis has stored one. Main thread only.
class EpisodeInsight final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppStore.insight(episodeId)")
    Q_PROPERTY(QString episodeId READ episodeId CONSTANT FINAL)
    // A key and a model are set for the chosen provider (blanks count: the request then says what is wrong).
    Q_PROPERTY(bool configured READ configured NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString providerLabel READ providerLabel NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString modelShortName READ modelShortName NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool analyzing READ analyzing NOTIFY analyzingChanged FINAL)
    // What went wrong with the analysis that ended last, for the page to show beside its panes; empty
    // once an analysis starts or is stored.
    Q_PROPERTY(QString analysisError READ analysisError NOTIFY analysisErrorChanged FINAL)
    Q_PROPERTY(bool askLoading READ askLoading NOTIFY askChanged FINAL)
    Q_PROPERTY(bool hasAnswer READ hasAnswer NOTIFY askChanged FINAL)
    Q_PROPERTY(QString askAnswer READ askAnswer NOTIFY askChanged FINAL)
    // [{line, t}] of the answer, in reply order.
    Q_PROPERTY(QVariantList askCitations READ askCitations NOTIFY askChanged FINAL)
    Q_PROPERTY(QString askError READ askError NOTIFY askChanged FINAL)
    Q_PROPERTY(QStringList suggestedQuestions READ suggestedQuestions NOTIFY suggestionsChanged FINAL)
    Q_PROPERTY(bool suggestionsLoading READ suggestionsLoading NOTIFY suggestionsChanged FINAL)

public:
    EpisodeInsight(const QString &episodeId, EpisodeInsights *owner);

    QString episodeId() const { return m_episodeId; }
    bool configured() const;
    QString providerLabel() const;
    QString modelShortName() const;
    bool analyzing() const { return m_analysesRunning > 0; }
    QString analysisError() const { return m_analysisError; }
    bool askLoading() const { return m_askLoading; }
    bool hasAnswer() const { return !m_askAnswer.isNull(); }
    QString askAnswer() const { return m_askAnswer; }
    QVariantList askCitations() const { return m_askCitations; }
    QString askError() const { return m_askError; }
    QStringList suggestedQuestions() const { return m_suggested; }
    bool suggestionsLoading() const { return m_suggestionsLoading; }

    // The moment a takeaway's time chip plays from, or -1 for no chip: none is shown for a time that is
    // negative, past the episode's end, or past a day while the episode's length is unknown.
    Q_INVOKABLE static double takeawayTime(double t, double duration);

    // Summary, takeaways and concepts of the stored transcript, stored on the episode.
    Q_INVOKABLE void analyze();
    // The question trimmed of blanks; nothing for a blank question, an unconfigured provider or an
    // episode without lines.
    Q_INVOKABLE void ask(const QString &question);
    // Asks for suggested questions once per content (summary and takeaways) while none is under way.
    Q_INVOKABLE void loadSuggestionsIfNeeded();

    // The analysis after a transcription: nothing without a configured provider or a show.
    void analyzeAfterTranscription();

Q_SIGNALS:
    void settingsChanged();
    void analyzingChanged();
    void analysisErrorChanged();
    void askChanged();
    void suggestionsChanged();

private:
    void runAnalysis();
    void setAnalysisError(const QString &message);
    QString suggestionsKey() const;

    QString m_episodeId;
    EpisodeInsights *m_owner;

    int m_analysesRunning = 0;
    quint64 m_analysisSerial = 0;
    quint64 m_storedAnalysis = 0; // serial of the newest analysis stored
    QString m_analysisError;

    quint64 m_askSerial = 0;
    bool m_askLoading = false;
    QString m_askAnswer; // null: none
    QVariantList m_askCitations;
    QString m_askError;

    QStringList m_suggested;
    bool m_suggestionsLoading = false;
    QString m_suggestionsKey; // of the content suggestions were last asked for
};
