#pragma once

#include "Models/AppSettings.h"
#include "Stores/AppView.h"
#include "Stores/DirectoryHint.h"
#include "Stores/ToastItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class AudioPlayerStore;
class Clock;
class Episode;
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
    Q_PROPERTY(AppView view READ view NOTIFY viewChanged)
    Q_PROPERTY(QString search READ search NOTIFY searchChanged)
    Q_PROPERTY(AppSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList toasts READ toastList NOTIFY toastsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(AudioPlayerStore *player READ player CONSTANT)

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
    QVariantList toastList() const;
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
    // The rate chosen in the player: applied at once while playing, and kept as the setting.
    Q_INVOKABLE void choosePlaybackRate(double rate);
    Q_INVOKABLE void togglePlay(Episode *episode);
    // From a transcript line or a takeaway (`exact`), or a highlight or a citation (within 0.25 s).
    Q_INVOKABLE void playFrom(Episode *episode, double seconds, bool exact);

    // Notes.
    Q_INVOKABLE void saveHighlight(Episode *episode, double at, const QString &quote, const QString &note = QString());
    Q_INVOKABLE void rebuildConcepts();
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
    void toastsChanged();
    void refreshingChanged();
    // A settings load has finished (the secret store answers asynchronously).
    void settingsLoaded();
    void subscribeFinished(const QString &feedUrl, Show *show);
    // A refresh pass over all shows has ended.
    void refreshPassFinished();

private:
    Clock *m_clock;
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
