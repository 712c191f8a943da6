#pragma once

#include "Directory/ITunesPodcast.h"
#include "Stores/DirectoryHint.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class Episode;
class ModelContext;
class Show;
class ToastCenter;
struct ParsedFeed;

// Subscribing to feeds, unsubscribing, and the periodic refresh that merges each show's feed and queues
// the new episodes of shows that had some. Everything does nothing while `context` is none. Main thread
// only.
class SubscriptionStore final : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 firstRefreshDelayMs = 5000;
    static constexpr qint64 refreshIntervalMs = 1800 * 1000;
    static constexpr int feedItemLimit = 50;

    // `context` is the owner's handle, read at every call.
    SubscriptionStore(
        const QPointer<ModelContext> &context, Clock *clock, ToastCenter *toasts, QObject *parent = nullptr);
    ~SubscriptionStore() override;

    bool refreshing() const { return m_refreshing; }
    // The feed addresses whose subscription is under way, oldest first.
    QStringList subscribingFeeds() const;

    // `done` gets the existing or new show, or nullptr on failure. A subscription of a feed whose
    // subscription is already under way joins it: one fetch, one show and one toast, and every caller
    // hears the same outcome (the first caller's hint applies).
    void subscribe(
        const QString &feedUrl, const std::optional<DirectoryHint> &hint, std::function<void(Show *)> done = {});
    void unsubscribe(const QString &showId);
    // The subscribed show a directory record stands for: the one with its directory id, or with its feed
    // address as text (a record without one counting as the empty text); none when neither is stored.
    Show *subscribedShow(const ITunesPodcast &record) const;
    // One pass over all shows, one after another.
    void refreshAll(std::function<void()> done = {});
    // Replaces the running refresh loop: a pass after 5 s, then one every 30 minutes.
    void startAutoRefresh();

Q_SIGNALS:
    void refreshingChanged();
    void subscribingChanged();
    // A refresh pass over all shows has ended.
    void refreshPassFinished();

private:
    void setRefreshing(bool refreshing);
    // Ends the subscription under way for `showID`, telling everyone who waits for it.
    void finishSubscription(const QString &showID, Show *show);
    void scheduleRefreshPass(int loop, qint64 delayMs);
    void refreshNext(std::shared_ptr<QStringList> showIDs, std::function<void()> done);
    void fetchFeed(
        const QString &feedUrl, std::function<void(const ParsedFeed *feed, const QString &errorDescription)> done);
    void mergeFeed(const QString &showID, const ParsedFeed &feed);
    // Takes the feed's first items into `show`: an item whose episode is in `stored` (by id) updates it,
    // any other becomes a new episode, inserted and returned in feed order (a subscription passes none
    // stored). A guid repeated among the new items gives one episode, from its first item.
    QList<Episode *> mergeEpisodes(Show *show, const ParsedFeed &feed, const QHash<QString, Episode *> &stored);

    const QPointer<ModelContext> &m_context;
    Clock *m_clock;
    ToastCenter *m_toasts;
    bool m_refreshing = false;
    struct InFlight
    {
        QString feedUrl;
        QList<std::function<void(Show *)>> waiting;
    };
    // By show id, in the order they began.
    QList<std::pair<QString, InFlight>> m_subscribing;
    int m_refreshLoop = 0;
    int m_refreshTimer = -1;
};
