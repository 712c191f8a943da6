/*
 * Keeps four display strings in step with an episode and its show. Changes to the episode's title,
 * date or duration lead straight to update(), while a change of its show goes through
 * followShow(), which first moves the title connection to the new show. update() recomputes all
 * four strings and signals once, and only when one of them differs.
 */
#include "Screens/Shared/EpisodeRowText.h"

#include "Text/Format.h"

EpisodeRowText::EpisodeRowText(QObject *parent) : QObject(parent)
{
}

void EpisodeRowText::setEpisode(Episode *episode)
{
    if (m_episode == episode)
        return;
    if (m_episode)
        disconnect(m_episode, nullptr, this, nullptr);
    m_episode = episode;
    if (episode) {
        connect(episode, &Episode::titleChanged, this, &EpisodeRowText::update);
        connect(episode, &Episode::pubDateChanged, this, &EpisodeRowText::update);
        connect(episode, &Episode::durationChanged, this, &EpisodeRowText::update);
        connect(episode, &Episode::showChanged, this, &EpisodeRowText::followShow);
    }
    Q_EMIT episodeChanged();
    // Runs for a null episode too: the old show is let go and all four texts become empty.
    followShow();
}

void EpisodeRowText::followShow()
{
    Show *show = m_episode ? m_episode->show() : nullptr;
    if (m_show != show) {
        if (m_show)
            disconnect(m_show, nullptr, this, nullptr);
        m_show = show;
        if (show)
            connect(show, &Show::titleChanged, this, &EpisodeRowText::update);
    }
    // Needed even when the show is the same, since setEpisode() relies on this call to refresh the
    // episode's own texts.
    update();
}

void EpisodeRowText::update()
{
    const QString title = m_episode ? Fmt::label(m_episode->title()) : QString();
    const QString showTitle = m_show ? Fmt::label(m_show->title()) : QString();
    const QString date = m_episode ? Fmt::date(m_episode->pubDate()) : QString();
    const QString duration = m_episode ? Fmt::dur(m_episode->duration()) : QString();
    if (title == m_title && showTitle == m_showTitle && date == m_date && duration == m_duration)
        return;
    m_title = title;
    m_showTitle = showTitle;
    m_date = date;
    m_duration = duration;
    Q_EMIT textChanged();
}
