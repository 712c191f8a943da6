/*
 * Holds what the per-episode insight objects share: the store, the AI connection, the toasts, the
 * navigation and a cached provider configuration. Insight objects are made on demand and call back
 * into this one for each of these. It also deletes transcripts, and gives the fingerprint by which
 * an analysis notices such a change.
 */
#include "Stores/EpisodeInsights.h"

#include "AI/AIExchange.h"
#include "Models/Episode.h"
#include "Models/TranscriptLineModel.h"
#include "Storage/ModelContext.h"
#include "Stores/ConceptLibrary.h"
#include "Stores/EpisodeInsight.h"
#include "Stores/Navigator.h"
#include "Stores/SettingsStore.h"
#include "Stores/ToastCenter.h"

#include <QHashFunctions>

EpisodeInsights::EpisodeInsights(const QPointer<ModelContext> &context, SettingsStore *settings, ToastCenter *toasts,
    Navigator *navigator, QObject *parent)
    : QObject(parent),
      m_context(context),
      m_settings(settings),
      m_toasts(toasts),
      m_navigator(navigator),
      m_exchange(&AIExchange::http()),
      m_aiConfig(AIClientConfig::fromSettings(settings->settings()))
{
    connect(m_settings, &SettingsStore::settingsChanged, this, [this] {
        // The cached configuration is replaced before the signal goes on, so listeners that read
        // it in their slots get the new values.
        m_aiConfig = AIClientConfig::fromSettings(m_settings->settings());
        Q_EMIT settingsChanged();
    });
}

EpisodeInsights::~EpisodeInsights() = default;

EpisodeInsight *EpisodeInsights::insight(const QString &episodeId)
{
    // A reference into the hash: operator[] adds a null entry for an unknown id, and the
    // assignment below fills that slot. The new object is a child of this one, which deletes it.
    EpisodeInsight *&found = m_insights[episodeId];
    if (!found)
        found = new EpisodeInsight(episodeId, this);
    return found;
}

bool EpisodeInsights::deleteTranscript(Episode *episode, QString *error)
{
    if (!m_context || !episode)
        return false;
    for (TranscriptLineModel *line : episode->transcriptLines())
        m_context->remove(line);
    episode->setTranscribed(false);
    episode->setTranscribedAt(QDateTime());
    episode->setAiSummary(QString());
    episode->setAiTakeaways({});
    episode->setAiTakeawayTimes({});
    episode->setAiConcepts({});
    if (!m_context->save(error))
        return false;
    // The deletion is already saved, so a failed rebuild is only told in a toast and the result
    // stays true.
    if (const QString unsaved = ConceptLibrary::rebuild(m_context); !unsaved.isEmpty())
        toast(unsaved);
    return true;
}

QString EpisodeInsights::modelShortName(const QString &model)
{
    // The order of the words decides, not their place in the name: "alpha-mini-pro" gives "pro".
    // Without a match, "alpha-beta-3" gives "alpha-beta".
    for (const char *word : { "haiku", "sonnet", "opus", "flash", "pro", "mini" })
        if (model.contains(QLatin1String(word)))
            return QLatin1String(word);
    return model.split(QLatin1Char('-'), Qt::SkipEmptyParts).mid(0, 2).join(QLatin1Char('-'));
}

size_t EpisodeInsights::fingerprint(const Episode *episode)
{
    size_t h = 0;
    // Each line is hashed onto the result of those before it, so swapping two lines changes the
    // value too.
    for (const TranscriptLineModel *line : episode->sortedTranscriptLines())
        h = qHashMulti(h, line->t(), line->text());
    return qHashMulti(h, episode->transcriptLines().size());
}

Episode *EpisodeInsights::episode(const QString &id) const
{
    return m_context ? m_context->fetchById<Episode>(id) : nullptr;
}

void EpisodeInsights::toast(const QString &message) const
{
    m_toasts->toast(message);
}

void EpisodeInsights::openSettings() const
{
    m_navigator->navigate(AppView::settings());
}
