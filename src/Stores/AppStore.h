#pragma once

#include "Models/AppSettings.h"
#include "Stores/AppView.h"
#include "Stores/DirectoryHint.h"
#include "Stores/PlayQueue.h"
#include "Stores/SettingsSaveOutcome.h"
#include "Stores/ToastItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class AudioPlayerStore;
class Clock;
class Episode;
class Highlight;
Q_MOC_INCLUDE("Models/Highlight.h")
class EpisodeInsight;
class EpisodeInsights;
class MediaCommandsService;
class ModelContext;
class QJSEngine;
class Navigator;
class PlaybackGlue;
class QQmlEngine;
class SecretStore;
class SettingsStore;
class Show;
class SubscriptionStore;
class ToastCenter;
Q_MOC_INCLUDE("Models/Episode.h")
Q_MOC_INCLUDE("Models/Show.h")
Q_MOC_INCLUDE("Playback/AudioPlayerStore.h")
Q_MOC_INCLUDE("Stores/EpisodeInsight.h")
Q_MOC_INCLUDE("Stores/ToastCenter.h")

// The one observable store of the program, as QML sees it: the page shown and the back stack, search
// routing, the live settings, toasts, subscriptions with the periodic feed refresh, the play queue,
// playback glue, highlights and the concept library. Each job lives in a part of its own (Navigator,
// ToastCenter, SettingsStore, SubscriptionStore, PlaybackGlue; the queue and concept rules in PlayQueue
// and ConceptLibrary); this class holds the one main context they share and forwards to them. Every
// data operation does nothing until attach() has given it the object store's main context. Main thread
// only.
class AppStore final : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppView view READ view NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString search READ search NOTIFY searchChanged FINAL)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged FINAL)
    // The toasts, for the view that shows them.
    Q_PROPERTY(ToastCenter *toastModel READ toastModel CONSTANT FINAL)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    // The feed addresses whose subscription is under way.
    Q_PROPERTY(QStringList subscribingFeeds READ subscribingFeeds NOTIFY subscribingChanged FINAL)
    Q_PROPERTY(AudioPlayerStore *player READ player CONSTANT FINAL)

public:
    explicit AppStore(
        AudioPlayerStore *player, Clock *clock = nullptr, SecretStore *secrets = nullptr, QObject *parent = nullptr);
    ~AppStore() override;

    // The instance QML reaches as the AppStore singleton; set once by the application entry.
    static void setShared(AppStore *store);
    static AppStore *create(QQmlEngine *, QJSEngine *);

    AppView view() const;
    QString search() const;
    AppSettings settings() const;
    // Only stores the value; neither saves nor touches the player.
    void setSettings(const AppSettings &settings);
    QList<ToastItem> toasts() const;
    ToastCenter *toastModel() const;
    bool refreshing() const;
    AudioPlayerStore *player() const;
    MediaCommandsService *mediaCommands() const;
    ModelContext *context() const;
    Clock *clock() const { return m_clock; }
    // The back stack, newest last.
    QList<AppView> navStack() const;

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
    // Asks the browse page to search the directory for `query`: kept until the browse page takes it,
    // so a request made before that page is on screen still reaches it.
    Q_INVOKABLE void requestDirectorySearch(const QString &query);
    // The directory search asked for and not yet run, or empty; taking it clears it.
    Q_INVOKABLE QString takePendingSearch();

    Q_INVOKABLE void toast(const QString &message);

    void loadSettings();
    Q_INVOKABLE void saveSettings(const AppSettings &settings);
    // `done` hears what the save reached, once the secret store has answered.
    void saveSettings(const AppSettings &settings, std::function<void(const SettingsSaveOutcome &)> done);
    // The window is closing: open settings drafts save their pending edits (settingsFlushRequested).
    void flushSettingsEdits();
    // Provider keys of earlier saves the secret store has not answered for yet (then settingsKeysSettled).
    bool settingsKeyWritesPending() const;

    // Subscriptions. `done` gets the existing or new show, or nullptr on failure. A second subscription
    // of a feed under way joins the first.
    void subscribe(
        const QString &feedUrl, const std::optional<DirectoryHint> &hint, std::function<void(Show *)> done = {});
    QStringList subscribingFeeds() const;
    // From QML: a pasted address (no hint), or a directory record's feed with the record as hint. Each
    // returns the ticket that subscribeFinished names when this subscription ends.
    Q_INVOKABLE int subscribe(const QString &feedUrl);
    // Directory records come from QML as variants: a row not loaded yet hands over undefined, which a gadget
    // parameter would receive as a null reference.
    Q_INVOKABLE int subscribePodcast(const QVariant &record);
    // As subscribePodcast(record), then opens the show's page (keeping the page shown on the back stack) when a
    // show comes back, whatever page is shown by then.
    Q_INVOKABLE int subscribePodcastAndOpen(const QVariant &record);
    Q_INVOKABLE void unsubscribe(const QString &showId);
    // The subscribed show a directory record stands for (by directory id or feed address), or null.
    Q_INVOKABLE Show *subscribedShow(const QVariant &record) const;
    // One refresh pass over every show, as the periodic refresh runs it; `done` once it has ended. A pass
    // has no summary toast: only a show's failure and its new episodes are told.
    void refreshAllSubscribed(std::function<void()> done = {});

    // The play queue.
    Q_INVOKABLE bool enqueue(Episode *episode, const QString &reason = QStringLiteral("manual"), bool silent = false);
    Q_INVOKABLE void playNext(Episode *episode, const QString &reason = QStringLiteral("manual"), bool silent = false);
    void playNextBatch(const QList<Episode *> &episodes, const QString &reason);
    Q_INVOKABLE void reorderQueue(const QList<int> &from, int to);
    Q_INVOKABLE void clearQueue();
    Q_INVOKABLE void removeFromQueue(Episode *episode);

    // Playback.
    Q_INVOKABLE void startPlaying(Episode *episode);
    // The rate chosen in the player: applied at once while playing, and kept as the setting.
    Q_INVOKABLE void choosePlaybackRate(double rate);
    Q_INVOKABLE void togglePlay(Episode *episode);
    // From a transcript line or a takeaway (`exact`), or a highlight or a citation (within 0.25 s).
    Q_INVOKABLE void playFrom(Episode *episode, double seconds, bool exact);

    // The episode page's one-time choice of how to transcribe, saved at once: the on-device model `modelId`
    // (picked for good), or the cloud engine when it is empty.
    Q_INVOKABLE void chooseTranscription(const QString &modelId);

    // Notes.
    Q_INVOKABLE void saveHighlight(Episode *episode, double at, const QString &quote, const QString &note = QString());
    // Gives "" once the highlight is gone for good, else why the removal could not be saved.
    Q_INVOKABLE QString removeHighlight(Highlight *highlight);
    // Gives "" once the library is saved, else why not.
    Q_INVOKABLE QString rebuildConcepts();
    Q_INVOKABLE static QString inferCluster(const QString &name);

    // An episode's AI work (analysis, questions, suggestions) and the start of its transcription.
    Q_INVOKABLE EpisodeInsight *insight(const QString &episodeId);
    EpisodeInsights *insights() const;
    // Deletes the episode's transcript and analysis; gives the reason when the save failed, else "".
    Q_INVOKABLE QString deleteTranscript(Episode *episode);

Q_SIGNALS:
    void viewChanged();
    void searchChanged();
    void settingsChanged();
    void refreshingChanged();
    // A settings load has finished (the secret store answers asynchronously).
    void settingsLoaded();
    void settingsFlushRequested();
    void settingsKeysSettled();
    // `show` is the existing or new show, or null on failure.
    void subscribeFinished(int ticket, const QString &feedUrl, Show *show);
    void subscribingChanged();
    // A refresh pass over all shows has ended.
    void refreshPassFinished();

private:
    void toastQueueFailure(const PlayQueue::Outcome &outcome);
    int subscribeFromQml(const QString &feedUrl, const std::optional<DirectoryHint> &hint, bool open);

    Clock *m_clock;
    int m_lastTicket = 0;
    // Declared before the parts, which read it at every call; they are destroyed in reverse order, each
    // before the parts it uses.
    QPointer<ModelContext> m_context;
    std::unique_ptr<ToastCenter> m_toasts;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<SubscriptionStore> m_subscriptions;
    std::unique_ptr<PlaybackGlue> m_playback;
    std::unique_ptr<EpisodeInsights> m_insights;
};
