#pragma once

#include "Models/AppSettings.h"
#include "Stores/AppView.h"
#include "Stores/DirectoryHint.h"
#include "Stores/ToastItem.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class AudioPlayerStore;
class Clock;
class Episode;
class MediaCommandsService;
class ModelContext;
class QJSEngine;
class QQmlEngine;
class SecretStore;
class Show;
struct ParsedFeed;
Q_MOC_INCLUDE("Models/Episode.h")
Q_MOC_INCLUDE("Models/Show.h")
Q_MOC_INCLUDE("Playback/AudioPlayerStore.h")

// The one observable store of the program: the page shown and the back stack, search routing, the live
// settings, toasts, subscriptions with the periodic feed refresh, the play queue, playback glue,
// highlights and the concept library. Every data operation does nothing until attach() has given it the
// object store's main context. Main thread only.
class AppStore final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppView view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString search READ search NOTIFY searchChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList toasts READ toastList NOTIFY toastsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(AudioPlayerStore *player READ player CONSTANT)

public:
    static constexpr int navStackLimit = 12;
    static constexpr qint64 toastMs = 3000;
    static constexpr qint64 firstRefreshDelayMs = 5000;
    static constexpr qint64 refreshIntervalMs = 1800 * 1000;
    static constexpr qint64 positionSaveIntervalMs = 5000;
    static constexpr int feedItemLimit = 50;

    explicit AppStore(
        AudioPlayerStore *player, Clock *clock = nullptr, SecretStore *secrets = nullptr, QObject *parent = nullptr);
    ~AppStore() override;

    // The instance QML reaches as the AppStore singleton; set once by the application entry.
    static void setShared(AppStore *store);
    static AppStore *create(QQmlEngine *, QJSEngine *);

    AppView view() const { return m_view; }
    QString search() const { return m_search; }
    AppSettings settings() const { return m_settings; }
    // Only stores the value; neither saves nor touches the player.
    void setSettings(const AppSettings &settings);
    QList<ToastItem> toasts() const { return m_toasts; }
    QVariantList toastList() const;
    bool refreshing() const { return m_refreshing; }
    AudioPlayerStore *player() const;
    MediaCommandsService *mediaCommands() const { return m_mediaCommands; }
    ModelContext *context() const;
    // The back stack, newest last.
    QList<AppView> navStack() const { return m_navStack; }

    // Called each time a window's content comes on screen: takes the context, reads the settings and
    // restarts the feed refresh loop.
    void attach(ModelContext *context);

    // Navigation: from content (keeps the page left on the back stack), from the sidebar (clears it).
    Q_INVOKABLE void navigate(const AppView &to);
    Q_INVOKABLE void navigate(AppView::Kind kind, const QString &text = QString());
    Q_INVOKABLE void goTo(const AppView &to);
    Q_INVOKABLE void goTo(AppView::Kind kind, const QString &text = QString());
    Q_INVOKABLE void back();
    Q_INVOKABLE void updateSearch(const QString &text);

    Q_INVOKABLE void toast(const QString &message);

    void loadSettings();
    Q_INVOKABLE void saveSettings(const AppSettings &settings);

    // Subscriptions. `done` gets the existing or new show, or nullptr on failure; QML hears
    // subscribeFinished instead.
    void subscribe(
        const QString &feedUrl, const std::optional<DirectoryHint> &hint, std::function<void(Show *)> done = {});
    Q_INVOKABLE void subscribe(const QString &feedUrl, const QVariantMap &hint = QVariantMap());
    Q_INVOKABLE void unsubscribe(const QString &showId);
    void refreshAllSubscribed(bool silent, std::function<void()> done = {});

    // The play queue.
    Q_INVOKABLE bool enqueue(Episode *episode, const QString &reason = QStringLiteral("manual"), bool silent = false);
    Q_INVOKABLE void playNext(Episode *episode, const QString &reason = QStringLiteral("manual"), bool silent = false);
    void playNextBatch(const QList<Episode *> &episodes, const QString &reason);
    Q_INVOKABLE void reorderQueue(const QList<int> &from, int to);
    Q_INVOKABLE void clearQueue();
    Q_INVOKABLE void removeFromQueue(Episode *episode);

    // Playback.
    Q_INVOKABLE void startPlaying(Episode *episode);
    Q_INVOKABLE void togglePlay(Episode *episode);

    // Notes.
    Q_INVOKABLE void saveHighlight(Episode *episode, double at, const QString &quote, const QString &note = QString());
    Q_INVOKABLE void rebuildConcepts();
    Q_INVOKABLE static QString inferCluster(const QString &name);

Q_SIGNALS:
    void viewChanged();
    void searchChanged();
    void settingsChanged();
    void toastsChanged();
    void refreshingChanged();
    // A settings load has finished (the secret store answers asynchronously).
    void settingsLoaded();
    void subscribeFinished(const QString &feedUrl, Show *show);
    // A refresh pass over all shows has ended.
    void refreshPassFinished();

private:
    struct PendingLoad;

    void setView(const AppView &view);
    void setRefreshing(bool refreshing);
    void finishLoad(const std::shared_ptr<PendingLoad> &load);
    void storeProviderKeys(const AppSettings &settings);
    void reportUnstoredKey(int key, const QString &value);

    void startAutoRefresh();
    void scheduleRefreshPass(int loop, qint64 delayMs);
    void refreshNext(std::shared_ptr<QStringList> showIDs, std::function<void()> done);
    void fetchFeed(
        const QString &feedUrl, std::function<void(const ParsedFeed *feed, const QString &errorDescription)> done);
    void mergeFeed(const QString &showID, const ParsedFeed &feed);

    void advanceQueue(const QString &finishedEpisodeID);
    void markFinished(const QString &episodeID);
    void persistPlaybackPosition(const QString &episodeID, double time, double duration);
    void pushNowPlayingForEpisode(Episode *episode);
    void pushNowPlayingPlayState(bool isPlaying);

    Clock *m_clock;
    SecretStore *m_secrets;
    // Owned by the application entry, which normally outlives the store.
    QPointer<AudioPlayerStore> m_player;
    MediaCommandsService *m_mediaCommands;
    QPointer<ModelContext> m_context;

    AppView m_view = AppView::listenNow();
    QString m_search;
    AppSettings m_settings;
    QList<ToastItem> m_toasts;
    bool m_refreshing = false;
    QList<AppView> m_navStack;
    AppView m_preSearchView = AppView::listenNow();
    bool m_enteredBrowseForSearch = false;

    int m_loadGeneration = 0;
    // Provider keys whose secret-store write failed, by value already reported, so a repeated save of the
    // same key does not toast again.
    QHash<int, QString> m_reportedUnstoredKeys;
    // Provider keys whose secret-store entry could not be read at the last load.
    QSet<int> m_unreadableKeys;

    int m_refreshLoop = 0;
    int m_refreshTimer = -1;

    qint64 m_lastPositionSaveMs;
    // The episode that just played to its end: the reports that follow its end must not make it unfinished.
    QString m_finishedEpisodeID;
};
