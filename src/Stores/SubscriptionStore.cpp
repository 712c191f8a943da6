/*
 * Adds and removes shows and keeps them in step with their feeds. subscribe() and refreshNext()
 * both fetch through fetchFeed() and go on in a callback, so what they knew before the fetch is
 * looked up again after it. A subscription builds the show and fills it with mergeEpisodes(); a
 * refresh goes through mergeFeed(), which uses the same method and may queue what is new. Callers
 * waiting for a subscription stay in m_subscribing until finishSubscription() tells them, and
 * m_refreshLoop tells the current refresh loop from those it replaced.
 */
#include "Stores/SubscriptionStore.h"

#include "Feeds/RSSService.h"
#include "Models/Episode.h"
#include "Models/Show.h"
#include "Platform/Clock.h"
#include "Platform/Logging.h"
#include "Storage/ModelContext.h"
#include "Stores/PlayQueue.h"
#include "Stores/ToastCenter.h"
#include "Text/IDFactory.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <algorithm>

namespace {

Episode *newEpisode(const QString &id, const ParsedEpisode &item, Show *show)
{
    // A missing description or audio type is stored as empty text, while a missing size stays an
    // invalid QVariant and so differs from a size of 0.
    auto *episode = new Episode(id, item.guid, item.title, item.pubDate, item.duration, item.audioUrl,
        item.description.value_or(QString()), item.audioType.value_or(QString()),
        item.audioSize ? QVariant(*item.audioSize) : QVariant());
    episode->setShow(show);
    return episode;
}

QString episodeID(const QString &showID, const ParsedEpisode &item)
{
    // Built from the guid and not the title, so a renamed item still finds its stored episode. The
    // show's id in front keeps equal guids of two shows apart.
    return showID + QStringLiteral("_ep_") + IDFactory::djb2(item.guid);
}

} // namespace

SubscriptionStore::SubscriptionStore(
    const QPointer<ModelContext> &context, Clock *clock, ToastCenter *toasts, QObject *parent)
    : QObject(parent), m_context(context), m_clock(clock), m_toasts(toasts)
{
}

SubscriptionStore::~SubscriptionStore()
{
    // The id is -1 while no pass is scheduled, so there is nothing to cancel then.
    if (m_refreshTimer >= 0)
        m_clock->cancel(m_refreshTimer);
}

void SubscriptionStore::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

QStringList SubscriptionStore::subscribingFeeds() const
{
    QStringList feeds;
    for (const auto &[showID, inFlight] : m_subscribing)
        feeds.append(inFlight.feedUrl);
    return feeds;
}

void SubscriptionStore::subscribe(
    const QString &feedUrl, const std::optional<DirectoryHint> &hint, std::function<void(Show *)> done)
{
    // Lets every path below end in finish() without checking whether the caller passed a callback.
    const auto finish = [done](Show *show) {
        if (done)
            done(show);
    };
    if (!m_context)
        return finish(nullptr);
    // The id comes from the address text alone, so the same address leads to the stored show or to
    // the subscription under way.
    const QString showID = QStringLiteral("show_") + IDFactory::djb2(feedUrl);
    if (Show *existing = m_context->fetchById<Show>(showID)) {
        m_toasts->toast(tr("Already subscribed to %1").arg(existing->title()));
        return finish(existing);
    }
    for (auto &[id, inFlight] : m_subscribing) {
        if (id == showID) {
            inFlight.waiting.append(finish);
            return;
        }
    }
    // The entry has to be in the list before the fetch starts: each outcome of the fetch ends in
    // finishSubscription(), which takes the waiting callers from it.
    m_subscribing.append({ showID, InFlight { feedUrl, { finish } } });
    Q_EMIT subscribingChanged();
    fetchFeed(feedUrl, [this, feedUrl, showID, hint](const ParsedFeed *feed, const QString &error) {
        if (!feed) {
            // By host only: a private feed's address may carry its access token.
            qCWarning(lcFeeds, "subscribing to a feed on %s failed: %s", qUtf8Printable(QUrl(feedUrl).host()),
                qUtf8Printable(error));
            m_toasts->toast(tr("Couldn't fetch feed: %1").arg(error));
            return finishSubscription(showID, nullptr);
        }
        // The fetch takes time, so the context is checked again before the store is touched.
        if (!m_context)
            return finishSubscription(showID, nullptr);
        // The show may have been stored meanwhile by other means (a second window's store, a restore).
        if (Show *existing = m_context->fetchById<Show>(showID)) {
            m_toasts->toast(tr("Already subscribed to %1").arg(existing->title()));
            return finishSubscription(showID, existing);
        }
        const ParsedShow &parsed = feed->show;
        // A directory record without a genre leaves the feed's own category in place.
        const QString category
            = hint && !hint->category.isEmpty() ? hint->category : parsed.category.value_or(QString());
        // With a hint, the title, host, artwork and directory id are the hint's even where the
        // feed has its own. The publisher and the description come from the feed either way.
        auto *show = new Show(showID, hint ? hint->title : parsed.title, hint ? hint->host : parsed.host, feedUrl,
            hint ? hint->artworkUrl : parsed.artworkUrl, parsed.publisher.value_or(QString()),
            parsed.description.value_or(QString()), category, hint ? hint->itunesId : QVariant(), m_clock->now(),
            QStringLiteral("off"));
        // Copied before the save, since the failure message needs the title when the show may no
        // longer exist.
        const QString title = show->title();
        m_context->insert(show);
        mergeEpisodes(show, *feed, {});
        // A show that did not reach the file is taken out again, and nobody is told it exists.
        QString failure;
        if (!m_context->save(&failure)) {
            m_toasts->toast(tr("Couldn't save the subscription to %1: %2").arg(title, failure));
            return finishSubscription(showID, nullptr);
        }
        m_toasts->toast(tr("Subscribed to %1").arg(title));
        finishSubscription(showID, show);
    });
}

void SubscriptionStore::finishSubscription(const QString &showID, Show *show)
{
    QList<std::function<void(Show *)>> waiting;
    for (qsizetype i = 0; i < m_subscribing.size(); ++i) {
        if (m_subscribing[i].first == showID) {
            // The entry leaves the list before anyone is told, so a callback that subscribes to
            // the same feed again starts a new subscription instead of joining the one that just
            // ended.
            waiting = m_subscribing.takeAt(i).second.waiting;
            break;
        }
    }
    Q_EMIT subscribingChanged();
    // A caller may delete the show (unsubscribe at once); the others then hear of none.
    const QPointer<Show> guard(show);
    for (const auto &done : waiting)
        done(guard.data());
}

void SubscriptionStore::unsubscribe(const QString &showId)
{
    if (!m_context)
        return;
    Show *show = m_context->fetchById<Show>(showId);
    if (!show)
        return;
    // Queue entries of its episodes stay and read as entries without an episode. Jobs still running for
    // these episodes hold ids and look them up again before writing, so they find nothing.
    m_context->remove(show);
    QString failure;
    if (!m_context->save(&failure))
        return m_toasts->toast(tr("Couldn't unsubscribe: %1").arg(failure));
    m_toasts->toast(tr("Unsubscribed"));
}

Show *SubscriptionStore::subscribedShow(const ITunesPodcast &record) const
{
    // An empty record must not match a show added by its address alone.
    if (!m_context || (record.collectionId == 0 && record.feedUrl.value_or(QString()).isEmpty()))
        return nullptr;
    // Either match is enough: a show subscribed without a hint has no directory id and is found by
    // its address.
    const QList<Show *> found = m_context->fetch<Show>({ QStringLiteral("itunesId = ? OR feedUrl = ?"),
        { record.collectionId, record.feedUrl.value_or(QString()) }, {}, 1 });
    return found.isEmpty() ? nullptr : found.first();
}

void SubscriptionStore::startAutoRefresh()
{
    if (m_refreshTimer >= 0)
        m_clock->cancel(m_refreshTimer);
    // A pass of the replaced loop that is still running finishes, but its loop ends there.
    scheduleRefreshPass(++m_refreshLoop, firstRefreshDelayMs);
}

void SubscriptionStore::scheduleRefreshPass(int loop, qint64 delayMs)
{
    m_refreshTimer = m_clock->schedule(delayMs, this, [this, loop] {
        // The timer has fired, so its id is spent. Clearing it first keeps startAutoRefresh() and
        // the destructor from cancelling it later.
        m_refreshTimer = -1;
        if (loop != m_refreshLoop)
            return;
        // The next pass is scheduled when this one ends, so the 30 minutes count from the end and
        // passes of one loop never overlap. After a pass of 2 minutes the next starts 32 minutes
        // after this one did.
        refreshAll([this, loop] {
            if (loop == m_refreshLoop)
                scheduleRefreshPass(loop, refreshIntervalMs);
        });
    });
}

void SubscriptionStore::refreshAll(std::function<void()> done)
{
    // Runs on the early exits too: the refresh loop schedules its next pass from `done`, so a pass
    // with no shows or no context must still call it.
    const auto finish = [this, done] {
        Q_EMIT refreshPassFinished();
        if (done)
            done();
    };
    if (!m_context)
        return finish();
    // Shared because the callback of each fetch goes on with the same list after this method has
    // returned.
    auto showIDs = std::make_shared<QStringList>();
    for (Show *show : m_context->fetch<Show>())
        showIDs->append(show->id());
    if (showIDs->isEmpty())
        return finish();
    setRefreshing(true);
    refreshNext(showIDs, [this, finish] {
        setRefreshing(false);
        finish();
    });
}

// Takes ids from the front until one still has a show, fetches its feed and calls itself again
// from the callback, so one pass has one fetch under way at a time. A failed feed is logged and
// shown as a toast, and the pass goes on with the next. `done` runs when the list is used up.
void SubscriptionStore::refreshNext(std::shared_ptr<QStringList> showIDs, std::function<void()> done)
{
    // Shows are kept by id: one deleted before its turn, or while its feed is fetched, is skipped.
    Show *show = nullptr;
    while (!show && !showIDs->isEmpty()) {
        const QString id = showIDs->takeFirst();
        show = m_context ? m_context->fetchById<Show>(id) : nullptr;
    }
    if (!show)
        return done();
    const QString showID = show->id();
    fetchFeed(show->feedUrl(), [this, showIDs, done, showID](const ParsedFeed *feed, const QString &error) {
        if (feed) {
            mergeFeed(showID, *feed);
        } else {
            qCWarning(lcFeeds, "refresh of %s failed: %s", qUtf8Printable(showID), qUtf8Printable(error));
            m_toasts->toast(tr("Refresh failed: %1").arg(error));
        }
        refreshNext(showIDs, done);
    });
}

void SubscriptionStore::fetchFeed(
    const QString &feedUrl, std::function<void(const ParsedFeed *feed, const QString &errorDescription)> done)
{
    RSSService::fetchAndParse(
        feedUrl, this,
        [done = std::move(done)](const FeedResult &result) {
            // The feed pointer reaches into `result`, so it is good only during the call and must
            // not be kept. A null pointer means failure, with the text in the second argument.
            if (result.feed)
                done(&*result.feed, {});
            else
                done(nullptr, result.error->description());
        },
        *m_clock);
}

QList<Episode *> SubscriptionStore::mergeEpisodes(
    Show *show, const ParsedFeed &feed, const QHash<QString, Episode *> &stored)
{
    QList<Episode *> added;
    QSet<QString> created;
    // first() must not be asked for more than there is: a feed of 12 items gives 12, one of 300
    // gives 50. Items after the limit neither update an episode nor create one.
    for (const ParsedEpisode &item : feed.episodes.first(qMin(feed.episodes.size(), qsizetype(feedItemLimit)))) {
        const QString id = episodeID(show->id(), item);
        if (Episode *episode = stored.value(id)) {
            episode->setTitle(item.title);
            // An undated item keeps the date stored before instead of moving to the time of each refresh.
            if (item.hasPubDate)
                episode->setPubDate(item.pubDate);
            // A duration of 0 or an empty audio address counts as not given and leaves the stored
            // value. The title is taken over as it comes.
            if (item.duration > 0)
                episode->setDuration(item.duration);
            if (!item.audioUrl.isEmpty())
                episode->setAudioUrl(item.audioUrl);
            if (item.description)
                episode->setEpisodeDescription(*item.description);
            continue;
        }
        if (created.contains(id))
            continue;
        // New episodes are not added to `stored`, so this set is what catches a guid that comes
        // twice among them.
        created.insert(id);
        Episode *episode = newEpisode(id, item, show);
        m_context->insert(episode);
        added.append(episode);
    }
    return added;
}

void SubscriptionStore::mergeFeed(const QString &showID, const ParsedFeed &feed)
{
    // Checked again because the context or the show may have gone while the feed was fetched.
    if (!m_context)
        return;
    Show *show = m_context->fetchById<Show>(showID);
    if (!show)
        return;
    const ParsedShow &parsed = feed.show;
    // Empty texts keep what is stored, but a description that is present replaces the old one even
    // when empty. The publisher and the category are not refreshed.
    if (!parsed.title.isEmpty())
        show->setTitle(parsed.title);
    if (!parsed.host.isEmpty())
        show->setHost(parsed.host);
    if (!parsed.artworkUrl.isEmpty())
        show->setArtworkUrl(parsed.artworkUrl);
    if (parsed.description)
        show->setShowDescription(*parsed.description);

    // Indexed by id so that mergeEpisodes() finds the episode of each item without searching the
    // list.
    QHash<QString, Episode *> stored;
    const QList<Episode *> storedEpisodes = show->episodes();
    for (Episode *episode : storedEpisodes)
        stored.insert(episode->id(), episode);
    const bool hadEpisodes = !storedEpisodes.isEmpty();

    QList<Episode *> added = mergeEpisodes(show, feed, stored);
    // For a show that had no episodes, all items of its feed count as added, up to 50 of them, so
    // they are saved without being queued. With nothing added, the save still stores the updated
    // fields.
    if (!hadEpisodes || added.isEmpty()) {
        QString failure;
        if (!m_context->save(&failure))
            m_toasts->toast(tr("Refresh failed: %1").arg(failure));
        return;
    }
    // Queued in the same transaction as the episodes: the batch's save commits both.
    std::stable_sort(
        added.begin(), added.end(), [](const Episode *a, const Episode *b) { return a->pubDate() < b->pubDate(); });
    // The batch goes in oldest first, and episodes with equal dates keep their feed order.
    const PlayQueue::Outcome queued
        = PlayQueue::playNextBatch(m_context, added, QStringLiteral("auto"), m_clock->now());
    if (!queued.saved())
        return m_toasts->toast(tr("Refresh failed: %1").arg(queued.error));
    m_toasts->toast(tr("%n new episodes queued", "", int(added.size())));
}
