/*
 * Keeps an episode, a mode and the seconds left in step with one show. setShow moves the
 * connections from the old show to the new one and chooses at once; after that, a change of the
 * episode list or a save touching a listed field chooses again. The rules themselves are static
 * functions that work on the episodes handed to them.
 */
#include "Screens/Home/ShowPlayTarget.h"

#include "Models/Episode.h"
#include "Models/Show.h"
#include "Storage/ModelContext.h"

#include <cmath>

ShowPlayTarget::ShowPlayTarget(QObject *parent) : QObject(parent)
{
}

void ShowPlayTarget::setShow(Show *show)
{
    if (m_show == show)
        return;
    if (m_show) {
        disconnect(m_show, nullptr, this, nullptr);
        // The context was connected on behalf of this show. Left connected, it would call onSaved
        // once more per save for each further show of the same context.
        if (m_show->context())
            disconnect(m_show->context(), nullptr, this, nullptr);
    }
    m_show = show;
    if (m_show) {
        connect(m_show, &Show::episodesChanged, this, &ShowPlayTarget::choose);
        if (m_show->context())
            connect(m_show->context(), &ModelContext::saved, this, &ShowPlayTarget::onSaved);
    }
    Q_EMIT showChanged();
    choose();
}

std::optional<ShowPlayTarget::Target> ShowPlayTarget::of(const QList<Episode *> &episodes)
{
    if (episodes.isEmpty())
        return std::nullopt;
    Episode *lastPlayed = nullptr;
    for (Episode *episode : episodes)
        if (episode->lastPlayedAt().isValid() && (!lastPlayed || episode->lastPlayedAt() > lastPlayed->lastPlayedAt()))
            lastPlayed = episode;
    if (lastPlayed)
        return Target { lastPlayed, lastPlayed->played() < 0.99 ? Resume : Replay };
    Episode *newest = episodes.first();
    for (Episode *episode : episodes)
        if (episode->pubDate() > newest->pubDate())
            newest = episode;
    return Target { newest, Latest };
}

double ShowPlayTarget::remainingOf(const Episode *episode)
{
    const double left = episode->duration() * (1 - episode->played());
    // 1000 seconds at a progress of 0.25 leave 750; a progress of 1.1 would leave -100 and gives
    // 0. Not-a-number must not get through, as it never equals itself and choose would signal
    // every time.
    return std::isnan(left) || left < 0 ? 0 : left;
}

void ShowPlayTarget::onSaved(const StoreChanges &changes)
{
    if (changes.touches(&Episode::staticMetaObject, { "lastPlayedAt", "played", "pubDate", "duration" }))
        choose();
}

void ShowPlayTarget::choose()
{
    const std::optional<Target> next = m_show && !m_show->isDeleted() ? of(m_show->episodes()) : std::nullopt;
    const Target target = next.value_or(Target {});
    const double remaining = target.episode ? remainingOf(target.episode) : 0;
    if (target.episode == m_episode && target.mode == m_mode && remaining == m_remaining)
        return;
    m_episode = target.episode;
    m_mode = target.mode;
    m_remaining = remaining;
    Q_EMIT targetChanged();
}
