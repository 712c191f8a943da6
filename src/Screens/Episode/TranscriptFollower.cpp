/*
 * Matches the player's time to a transcript line and decides when the view should scroll. Each
 * setter for the store, episode, lines or job calls reconnect(), which drops the old connections,
 * makes new ones and looks the time up again. From then on ticks, seeks and line changes go
 * through update() to setActiveIndex(), and only a changed index reaches autoScroll(). The wheel
 * filter on the application feeds the pause that both kinds of scroll request respect.
 */
#include "Screens/Episode/TranscriptFollower.h"

#include "ListModels/TranscriptLinesModel.h"
#include "Platform/Clock.h"
#include "Playback/AudioPlayerStore.h"
#include "Stores/AppStore.h"
#include "Stores/StreamingLinesModel.h"
#include "Stores/TranscribeJob.h"

#include <QCoreApplication>
#include <QEvent>

TranscriptFollower::TranscriptFollower(QObject *parent) : QObject(parent)
{
}

TranscriptFollower::~TranscriptFollower()
{
    setActive(false);
}

void TranscriptFollower::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    m_store = store;
    reconnect();
    Q_EMIT storeChanged();
}

void TranscriptFollower::setEpisodeId(const QString &episodeId)
{
    if (m_episodeId == episodeId)
        return;
    m_episodeId = episodeId;
    reconnect();
    Q_EMIT episodeIdChanged();
}

void TranscriptFollower::setLines(TranscriptLinesModel *lines)
{
    if (m_lines == lines)
        return;
    m_lines = lines;
    reconnect();
    Q_EMIT linesChanged();
}

TranscribeJob *TranscriptFollower::job() const
{
    return m_job;
}

void TranscriptFollower::setJob(TranscribeJob *job)
{
    if (m_job == job)
        return;
    m_job = job;
    reconnect();
    Q_EMIT jobChanged();
}

void TranscriptFollower::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // Wheel events anywhere in the program pause following, as a user reading elsewhere expects.
    if (active)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    if (active && m_store)
        update(m_store->player()->currentTime());
    Q_EMIT activeChanged();
}

void TranscriptFollower::userScrolled()
{
    m_userScrolledMs = now();
}

bool TranscriptFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        userScrolled();
    // The event is only watched: the base filter lets it go on to the list under the pointer.
    return QObject::eventFilter(watched, event);
}

qint64 TranscriptFollower::now() const
{
    return (m_store ? m_store->clock() : Clock::system())->elapsedMs();
}

void TranscriptFollower::reconnect()
{
    // The list is emptied as it is read, so connections to a former player, list or job are
    // dropped once and none is left to call update() twice.
    for (const QMetaObject::Connection &connection : std::exchange(m_connections, {}))
        disconnect(connection);
    if (!m_store)
        return;
    AudioPlayerStore *player = m_store->player();
    const auto again = [this] { update(m_store->player()->currentTime()); };
    // A player that loads an episode names it before it sets the time it starts at: until that time is
    // set no line is marked, or the list would mark, and scroll to, the line at the old time.
    const auto episodeChanged = [this] {
        setActiveIndex(-1);
        QMetaObject::invokeMethod(
            this,
            [this] {
                // This runs from the event loop, after the player's current call has returned; the
                // store may be gone by then.
                if (m_store)
                    update(m_store->player()->currentTime());
            },
            Qt::QueuedConnection);
    };
    m_connections << connect(player, &AudioPlayerStore::timePublisher, this, &TranscriptFollower::update)
                  << connect(player, &AudioPlayerStore::seeked, this, &TranscriptFollower::update)
                  << connect(player, &AudioPlayerStore::episodeChanged, this, episodeChanged);
    // Lines that come or go (a transcription that streams, ends or is deleted) start the search afresh.
    if (m_lines) {
        // The copy has to be renewed first, as update() searches m_stored and would otherwise give
        // a row of the old list.
        const auto stored = [this, again] {
            readStored();
            again();
        };
        m_connections << connect(m_lines, &QAbstractItemModel::rowsInserted, this, stored)
                      << connect(m_lines, &QAbstractItemModel::rowsRemoved, this, stored)
                      << connect(m_lines, &QAbstractItemModel::rowsMoved, this, stored)
                      << connect(m_lines, &QAbstractItemModel::modelReset, this, stored);
    }
    // Rows already shown when the job is attached are the starting count, so they don't pass for
    // new ones.
    m_streamedShown = m_job ? m_job->lines()->rowCount() : 0;
    if (m_job)
        m_connections << connect(m_job, &TranscribeJob::changed, this, again)
                      << connect(m_job->lines(), &StreamingLinesModel::linesChanged, this, [this, again] {
                             // The order matters: followNewest() reads the active index, and a
                             // line found as spoken keeps the list from jumping to its end.
                             again();
                             followNewest();
                         });
    readStored();
    again();
}

void TranscriptFollower::readStored()
{
    m_stored.clear();
    if (!m_lines)
        return;
    // Copies the timed lines out of the records, so a tick searches a ready list. The cast relies
    // on the model holding only TranscriptLineModel records.
    for (const Record *record : m_lines->records())
        m_stored.append(static_cast<const TranscriptLineModel *>(record)->timedLine());
}

const QList<TimedLine> &TranscriptFollower::followed() const
{
    return m_job && m_job->running() ? m_job->streamingLines() : m_stored;
}

void TranscriptFollower::update(double time)
{
    // The player's time means nothing for another episode, so no line is marked then.
    if (!m_store || m_store->player()->currentEpisodeID() != m_episodeId || m_episodeId.isEmpty()) {
        setActiveIndex(-1);
        return;
    }
    // While the job runs its live lines are followed, also beyond the run the list shows.
    setActiveIndex(int(TimedLine::spokenAt(followed(), time)));
}

void TranscriptFollower::setActiveIndex(int index)
{
    if (m_activeIndex == index)
        return;
    m_activeIndex = index;
    Q_EMIT activeIndexChanged();
    autoScroll();
}

void TranscriptFollower::autoScroll()
{
    if (m_activeIndex < 0 || !m_active)
        return;
    const qint64 at = now();
    // With a scroll at 10000 ms, a change at 10500 is skipped and one at 10600 goes through.
    // Skipped changes leave m_lastScrollMs alone, so they don't lengthen the wait.
    if (m_lastScrollMs && at - *m_lastScrollMs < kScrollIntervalMs)
        return;
    if (userScrolledRecently(at))
        return;
    const QList<TimedLine> &lines = followed();
    if (m_activeIndex >= lines.size())
        return;
    const qint64 key = lines[m_activeIndex].id;
    // Compared by line id and not by row: when rows inserted above move the same line from 3 to 5,
    // the index changes but no second scroll is asked for.
    if (m_lastScrolledKey == key)
        return;
    m_lastScrolledKey = key;
    m_lastScrollMs = at;
    Q_EMIT scrollRequested(m_activeIndex);
}

void TranscriptFollower::followNewest()
{
    const int shown = m_job->lines()->rowCount();
    const bool more = shown > m_streamedShown;
    // Stored whether or not a request follows, so lines that arrive during a pause aren't counted
    // as new later. A count that falls is stored too: after 8 and then 0, a count of 1 is new
    // again.
    m_streamedShown = shown;
    if (more && m_active && m_job->running() && m_activeIndex < 0 && !userScrolledRecently(now()))
        Q_EMIT newestRequested();
}

bool TranscriptFollower::userScrolledRecently(qint64 at) const
{
    // No value means the user hasn't scrolled yet; at exactly 5000 ms the pause is over.
    return m_userScrolledMs && at - *m_userScrolledMs < kUserScrollPauseMs;
}
