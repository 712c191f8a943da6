#include "Screens/Episode/TranscriptFollower.h"

#include "ListModels/TranscriptLinesModel.h"
#include "Platform/Clock.h"
#include "Playback/AudioPlayerStore.h"
#include "Stores/AppStore.h"
#include "Stores/StreamingLinesModel.h"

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

void TranscriptFollower::setStreaming(StreamingLinesModel *streaming)
{
    if (m_streaming == streaming)
        return;
    m_streaming = streaming;
    reconnect();
    Q_EMIT streamingChanged();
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
    return QObject::eventFilter(watched, event);
}

qint64 TranscriptFollower::now() const
{
    return (m_store ? m_store->clock() : Clock::system())->elapsedMs();
}

void TranscriptFollower::reconnect()
{
    for (const QMetaObject::Connection &connection : std::exchange(m_connections, {}))
        disconnect(connection);
    if (!m_store)
        return;
    AudioPlayerStore *player = m_store->player();
    const auto again = [this] { update(m_store->player()->currentTime()); };
    m_connections << connect(player, &AudioPlayerStore::timePublisher, this, &TranscriptFollower::update)
                  << connect(player, &AudioPlayerStore::seeked, this, &TranscriptFollower::update)
                  << connect(player, &AudioPlayerStore::currentEpisodeIDChanged, this, again);
    // Lines that come or go (a transcription that streams, ends or is deleted) start the search afresh.
    for (QAbstractItemModel *model :
        { static_cast<QAbstractItemModel *>(m_lines.data()), static_cast<QAbstractItemModel *>(m_streaming.data()) }) {
        if (!model)
            continue;
        m_connections << connect(model, &QAbstractItemModel::rowsInserted, this, again)
                      << connect(model, &QAbstractItemModel::rowsRemoved, this, again)
                      << connect(model, &QAbstractItemModel::modelReset, this, again);
    }
    if (m_streaming)
        m_connections << connect(m_streaming, &StreamingLinesModel::linesChanged, this, again);
    again();
}

void TranscriptFollower::update(double time)
{
    if (!m_store || m_store->player()->currentEpisodeID() != m_episodeId || m_episodeId.isEmpty()) {
        setActiveIndex(-1);
        return;
    }
    // While the job runs its live lines are followed, also beyond the run the list shows.
    if (m_streaming && m_streaming->running()) {
        const QList<StreamLine> &all = m_streaming->allLines();
        setActiveIndex(int(linesStarted([&](qsizetype i) { return all[i].t; }, all.size(), time)) - 1);
    } else if (m_lines) {
        const QList<Record *> &records = m_lines->records();
        setActiveIndex(
            int(linesStarted(
                [&](qsizetype i) { return static_cast<TranscriptLineModel *>(records[i])->t(); }, records.size(), time))
            - 1);
    } else {
        setActiveIndex(-1);
    }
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
    if (m_lastScrollMs && at - *m_lastScrollMs < kScrollIntervalMs)
        return;
    if (m_userScrolledMs && at - *m_userScrolledMs < kUserScrollPauseMs)
        return;
    qint64 key = 0;
    if (m_streaming && m_streaming->running()) {
        if (m_activeIndex >= m_streaming->allLines().size())
            return;
        key = m_streaming->allLines()[m_activeIndex].id;
    } else {
        if (!m_lines || m_activeIndex >= m_lines->records().size())
            return;
        key = static_cast<TranscriptLineModel *>(m_lines->records()[m_activeIndex])->lineIndex();
    }
    if (m_lastScrolledKey == key)
        return;
    m_lastScrolledKey = key;
    m_lastScrollMs = at;
    Q_EMIT scrollRequested(m_activeIndex);
}
