/*
 * Runs the AI requests of one episode and keeps their state for the page. Each request checks its
 * preconditions, sends the transcript through AIService and handles the reply in a continuation
 * bound to this object. Because the episode can change or be deleted meanwhile, replies look it up
 * again by id instead of keeping the pointer. Analyses may overlap and write to the episode's
 * record; answers and suggested questions stay in this object's memory.
 */
#include "Stores/EpisodeInsight.h"

#include "AI/AIClientConfig.h"
#include "AI/AIService.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Storage/ModelContext.h"
#include "Stores/ConceptLibrary.h"
#include "Stores/EpisodeInsights.h"
#include "Stores/SettingsStore.h"
#include "Text/Blanks.h"

#include <QPointer>

namespace {

bool isConfigured(const AIClientConfig &config)
{
    return !config.apiKey.isEmpty() && !config.model.isEmpty();
}

QString showTitleOf(const Episode *episode)
{
    return episode->show() ? episode->show()->title() : QString();
}

// A provider's time at most the episode's length (when it is known), so a seek lands inside the episode.
double withinEpisode(double t, double duration)
{
    // A duration of 0 means unknown and leaves the time alone: 1900 in an episode of 1800 seconds
    // becomes 1800, but stays 1900 when the length is 0.
    return duration > 0 && t > duration ? duration : t;
}

} // namespace

EpisodeInsight::EpisodeInsight(const QString &episodeId, EpisodeInsights *owner)
    : QObject(owner), m_episodeId(episodeId), m_owner(owner)
{
    connect(owner, &EpisodeInsights::settingsChanged, this, &EpisodeInsight::settingsChanged);
}

bool EpisodeInsight::configured() const
{
    return isConfigured(m_owner->aiConfig());
}

QString EpisodeInsight::providerLabel() const
{
    return AIProviders::label(m_owner->aiConfig().provider);
}

QString EpisodeInsight::modelShortName() const
{
    return EpisodeInsights::modelShortName(m_owner->aiConfig().model);
}

double EpisodeInsight::takeawayTime(double t, double duration)
{
    constexpr double aDay = 24 * 3600;
    // Written as !(t >= 0) so that NaN is refused along with negative times. With a length of
    // 1800, 1900 gives -1; with an unknown length the limit is 86400 seconds.
    if (!(t >= 0) || t > (duration > 0 ? duration : aDay))
        return -1;
    return t;
}

// ---- Analysis

void EpisodeInsight::analyze()
{
    const AIClientConfig config = m_owner->aiConfig();
    if (!isConfigured(config)) {
        m_owner->toast(tr("Add your %1 key in Settings").arg(AIProviders::label(config.provider)));
        m_owner->openSettings();
        return;
    }
    runAnalysis();
}

void EpisodeInsight::analyzeAfterTranscription()
{
    // Unlike analyze(), this stays silent without a configuration: the user did not ask for it, so
    // no toast appears and the settings page does not open.
    const Episode *episode = m_owner->episode(m_episodeId);
    if (!configured() || !episode || !episode->show())
        return;
    runAnalysis();
}

void EpisodeInsight::runAnalysis()
{
    Episode *episode = m_owner->episode(m_episodeId);
    if (!episode)
        return;
    if (episode->transcriptLines().isEmpty()) {
        m_owner->toast(tr("Transcribe first"));
        return;
    }
    const AIClientConfig config = m_owner->aiConfig();
    const QList<TimedLine> lines = episode->timedTranscript();
    // Taken from the same transcript that is sent, so the reply can be matched against what the
    // episode holds by then.
    const size_t sent = EpisodeInsights::fingerprint(episode);
    const quint64 serial = ++m_analysisSerial;
    setAnalysisError({});
    // Counts overlapping analyses, so the signal goes out when the first one starts and when the
    // last one ends, not for those between.
    if (m_analysesRunning++ == 0)
        Q_EMIT analyzingChanged();

    AIService::analyze(lines, episode->title(), showTitleOf(episode), config, m_owner->exchange())
        .then(this, [this, serial, sent](const AIResult<AIAnalysis> &result) {
            // The guard lowers the count on every way out of this continuation, the early returns
            // included; a missed one would leave `analyzing` true for good.
            const auto done = qScopeGuard([this] {
                if (--m_analysesRunning == 0)
                    Q_EMIT analyzingChanged();
            });
            // A failure is said twice: in a toast, and beside the panes until the next analysis.
            const auto fail = [this](const QString &message) {
                m_owner->toast(message);
                setAnalysisError(message);
            };
            if (!result.ok())
                return fail(tr("AI failed: %1").arg(result.error().description()));
            Episode *episode = m_owner->episode(m_episodeId);
            if (!episode) // deleted while the provider answered: nothing to store it on
                return;
            // A result for old text must not be stored on a new or deleted transcript; the
            // fingerprint differs once a time, a text or the number of lines has changed.
            if (EpisodeInsights::fingerprint(episode) != sent)
                return fail(tr("AI analysis dropped: the transcript changed while it ran"));
            // Replies can arrive out of order. If analysis 2 has stored its result, serial 1 is
            // below 2 and is dropped; if 1 arrives first, both are stored in turn and 2 stays.
            if (serial < m_storedAnalysis) // a later analysis already stored its result
                return;
            m_storedAnalysis = serial;
            const AIAnalysis &analysis = result.value();
            QStringList texts;
            QList<double> times;
            for (const AIAnalysis::Takeaway &takeaway : analysis.takeaways) {
                texts.append(takeaway.text);
                // Texts and times are parallel lists, so a takeaway without a time still adds an
                // entry; takeawayTime() turns -1 into no chip.
                times.append(takeaway.t ? withinEpisode(*takeaway.t, episode->duration()) : -1.0);
            }
            QStringList concepts;
            for (const AIAnalysis::Concept &idea : analysis.concepts)
                concepts.append(idea.name);
            episode->setAiSummary(analysis.summary);
            episode->setAiTakeaways(texts);
            episode->setAiTakeawayTimes(times);
            episode->setAiConcepts(concepts);
            QString error;
            if (!m_owner->context()->save(&error))
                return fail(tr("AI analysis could not be saved: %1").arg(error));
            setAnalysisError({});
            // Runs after the save, as the concepts are on the episode by then. A failure here does
            // not undo the analysis; it adds a second toast after the ready message.
            const QString unsaved = ConceptLibrary::rebuild(m_owner->context());
            m_owner->toast(tr("AI analysis ready"));
            if (!unsaved.isEmpty())
                m_owner->toast(unsaved);
        });
}

void EpisodeInsight::setAnalysisError(const QString &message)
{
    if (m_analysisError == message)
        return;
    m_analysisError = message;
    Q_EMIT analysisErrorChanged();
}

// ---- Questions

void EpisodeInsight::ask(const QString &question)
{
    const QString trimmed = trimmedBlanks(question);
    Episode *episode = m_owner->episode(m_episodeId);
    const AIClientConfig config = m_owner->aiConfig();
    if (trimmed.isEmpty() || !isConfigured(config) || !episode || episode->transcriptLines().isEmpty())
        return;
    // Raising the serial makes the replies of all earlier questions stale, so a slow old answer
    // can neither replace the new one nor end its waiting.
    const quint64 serial = ++m_askSerial;
    m_askLoading = true;
    // A null string, not just an empty one, because hasAnswer() tells "no answer" from an empty
    // answer by isNull().
    m_askAnswer = QString();
    m_askCitations.clear();
    m_askError.clear();
    Q_EMIT askChanged();

    AIService::ask(trimmed, episode->title(), episode->timedTranscript(), config, m_owner->exchange())
        .then(this, [this, serial](const AIResult<AIAnswer> &result) {
            if (serial != m_askSerial) // a later question was sent: its reply decides what is shown
                return;
            m_askLoading = false;
            if (!result.ok()) {
                m_askError = result.error().description();
            } else {
                const Episode *episode = m_owner->episode(m_episodeId);
                // If the episode is gone, the length counts as unknown and citation times stay as
                // the provider gave them. The answer is still shown, since it is not stored on the
                // episode.
                const double duration = episode ? episode->duration() : 0;
                // A null answer from the provider becomes empty but not null, so that hasAnswer()
                // turns true for it.
                m_askAnswer = result.value().answer.isNull() ? QStringLiteral("") : result.value().answer;
                for (const AIAnswer::Citation &citation : result.value().citations)
                    m_askCitations.append(QVariantMap { { QStringLiteral("line"), citation.line },
                        { QStringLiteral("t"), withinEpisode(citation.t, duration) } });
            }
            Q_EMIT askChanged();
        });
}

// ---- Suggested questions

QString EpisodeInsight::suggestionsKey() const
{
    const Episode *episode = m_owner->episode(m_episodeId);
    if (!episode)
        return {};
    // The id and two hashes joined by colons; takeaways "a" and "b" are hashed as "a|b". A new
    // analysis that changes the summary or the takeaways therefore gives a new key, and the
    // suggestions are asked for again.
    return m_episodeId + QLatin1Char(':') + QString::number(qHash(episode->aiSummary())) + QLatin1Char(':')
        + QString::number(qHash(episode->aiTakeaways().join(QLatin1Char('|'))));
}

void EpisodeInsight::loadSuggestionsIfNeeded()
{
    Episode *episode = m_owner->episode(m_episodeId);
    const AIClientConfig config = m_owner->aiConfig();
    if (!episode || !isConfigured(config) || episode->transcriptLines().isEmpty())
        return;
    const QString key = suggestionsKey();
    // Content that changes during a request is not asked for now; the next call after the reply
    // sees a different key and sends it.
    if (key == m_suggestionsKey || m_suggestionsLoading)
        return;
    // Set when the request leaves, not when it is answered, so a successful reply needs no further
    // bookkeeping. The previous suggestions stay readable meanwhile, and also after a failure.
    m_suggestionsKey = key;
    m_suggestionsLoading = true;
    Q_EMIT suggestionsChanged();
    AIService::suggestQuestions(episode->timedTranscript(), episode->aiSummary(), episode->aiTakeaways(),
        episode->title(), showTitleOf(episode), config, m_owner->exchange())
        .then(this, [this, key](const AIResult<QStringList> &result) {
            m_suggestionsLoading = false;
            if (m_suggestionsKey == key) {
                if (result.ok())
                    m_suggested = result.value();
                else
                    m_suggestionsKey.clear(); // the next appearance asks again
            }
            Q_EMIT suggestionsChanged();
        });
}
