/*
 * Gives QML one object to call and passes most work on to the parts it builds, adding the checks,
 * toasts and tickets that tie them together. Results come back as signals of the parts re-emitted
 * as this class's own, or as callbacks and texts handed to the caller. The shared instance must be
 * set before QML asks for it, and attach() supplies the context; without one, the queue, highlight
 * and concept calls return early. Setting changes that start here alter a copy of the current
 * settings and save it whole.
 */
#include "Stores/AppStore.h"

#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Platform/Clock.h"
#include "Platform/SecretStore.h"
#include "Playback/AudioPlayerStore.h"
#include "Storage/ModelContext.h"
#include "Stores/ConceptLibrary.h"
#include "Stores/EpisodeInsight.h"
#include "Stores/EpisodeInsights.h"
#include "Stores/Navigator.h"
#include "Stores/PlayQueue.h"
#include "Stores/PlaybackGlue.h"
#include "Stores/SettingsStore.h"
#include "Stores/SubscriptionStore.h"
#include "Stores/ToastCenter.h"

#include <QJSEngine>
#include <QUuid>

namespace {

// A variant that cannot convert, such as undefined from QML, gives a default-constructed record,
// so the callers need no check of their own.
ITunesPodcast recordFrom(const QVariant &value)
{
    return value.canConvert<ITunesPodcast>() ? value.value<ITunesPodcast>() : ITunesPodcast {};
}
// Not owned here: setShared() only stores the pointer, and the store's own destructor clears it.
AppStore *s_shared = nullptr;
} // namespace

// Members are initialised in the header's declaration order, not in the order written here. The
// toasts, navigator and settings must stay declared ahead of the parts that receive their raw
// pointers, or those parts would be built from members that do not exist yet. A null clock or
// secret store falls back to the system one.
AppStore::AppStore(AudioPlayerStore *player, Clock *clock, SecretStore *secrets, QObject *parent)
    : QObject(parent),
      m_clock(clock ? clock : Clock::system()),
      m_toasts(std::make_unique<ToastCenter>(m_clock)),
      m_navigator(std::make_unique<Navigator>()),
      m_settings(std::make_unique<SettingsStore>(m_context, secrets ? secrets : SecretStore::system(), m_toasts.get())),
      m_subscriptions(std::make_unique<SubscriptionStore>(m_context, m_clock, m_toasts.get())),
      m_playback(std::make_unique<PlaybackGlue>(m_context, player, m_clock, m_toasts.get())),
      m_insights(std::make_unique<EpisodeInsights>(m_context, m_settings.get(), m_toasts.get(), m_navigator.get()))
{
    // QML binds to the properties of this class, so the parts' signals have to be repeated here;
    // without that, a binding on view or search would keep its old value.
    connect(m_navigator.get(), &Navigator::viewChanged, this, &AppStore::viewChanged);
    connect(m_navigator.get(), &Navigator::searchChanged, this, &AppStore::searchChanged);
    connect(m_settings.get(), &SettingsStore::settingsChanged, this, &AppStore::settingsChanged);
    connect(m_settings.get(), &SettingsStore::loaded, this, [this] {
        // A rate reaches the sound when the player next plays.
        if (AudioPlayerStore *p = this->player())
            p->setPlaybackRateValue(m_settings->settings().playbackRate);
        // Emitted after the rate is handed over, so a listener finds the player already holding
        // the loaded rate.
        Q_EMIT settingsLoaded();
    });
    connect(m_settings.get(), &SettingsStore::flushRequested, this, &AppStore::settingsFlushRequested);
    connect(m_settings.get(), &SettingsStore::keyWritesSettled, this, &AppStore::settingsKeysSettled);
    connect(m_subscriptions.get(), &SubscriptionStore::refreshingChanged, this, &AppStore::refreshingChanged);
    connect(m_subscriptions.get(), &SubscriptionStore::subscribingChanged, this, &AppStore::subscribingChanged);
    connect(m_subscriptions.get(), &SubscriptionStore::refreshPassFinished, this, &AppStore::refreshPassFinished);
}

AppStore::~AppStore()
{
    // Only the shared store clears the pointer; destroying another instance leaves the shared one
    // reachable.
    if (s_shared == this)
        s_shared = nullptr;
}

void AppStore::setShared(AppStore *store)
{
    s_shared = store;
}

AppStore *AppStore::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT_X(s_shared, "AppStore", "the application entry sets the shared store before QML loads");
    // The engine would otherwise take ownership of the object a singleton factory returns and
    // delete it at its own shutdown, although C++ owns this store.
    QJSEngine::setObjectOwnership(s_shared, QJSEngine::CppOwnership);
    return s_shared;
}

AppView AppStore::view() const
{
    return m_navigator->view();
}

QString AppStore::search() const
{
    return m_navigator->search();
}

QList<AppView> AppStore::navStack() const
{
    return m_navigator->stack();
}

AppSettings AppStore::settings() const
{
    return m_settings->settings();
}

void AppStore::setSettings(const AppSettings &settings)
{
    m_settings->setSettings(settings);
}

QList<ToastItem> AppStore::toasts() const
{
    return m_toasts->toasts();
}

ToastCenter *AppStore::toastModel() const
{
    return m_toasts.get();
}

bool AppStore::refreshing() const
{
    return m_subscriptions->refreshing();
}

AudioPlayerStore *AppStore::player() const
{
    return m_playback->player();
}

MediaCommandsService *AppStore::mediaCommands() const
{
    return m_playback->mediaCommands();
}

ModelContext *AppStore::context() const
{
    return m_context;
}

void AppStore::attach(ModelContext *context)
{
    // Set first, because the settings and subscription calls below take no context argument: their
    // parts read it through this member.
    m_context = context;
    m_playback->follow(context);
    loadSettings();
    m_subscriptions->startAutoRefresh();
}

// ---- Navigation and search

void AppStore::navigate(const AppView &to)
{
    m_navigator->navigate(to);
}

void AppStore::navigate(AppView::Kind kind, const QString &text)
{
    // make() drops the text for kinds that carry none: Library with "abc" becomes Library with no
    // text and equals a plain Library, while Show with "s1" keeps "s1".
    navigate(AppView::make(kind, text));
}

void AppStore::goTo(const AppView &to)
{
    m_navigator->goTo(to);
}

void AppStore::goTo(AppView::Kind kind, const QString &text)
{
    goTo(AppView::make(kind, text));
}

void AppStore::back()
{
    m_navigator->back();
}

void AppStore::updateSearch(const QString &text)
{
    m_navigator->updateSearch(text);
}

void AppStore::requestDirectorySearch(const QString &query)
{
    m_navigator->requestDirectorySearch(query);
}

QString AppStore::takePendingSearch()
{
    return m_navigator->takePendingSearch();
}

// ---- Toasts and settings

void AppStore::toast(const QString &message)
{
    m_toasts->toast(message);
}

void AppStore::loadSettings()
{
    m_settings->load();
}

void AppStore::saveSettings(const AppSettings &settings)
{
    m_settings->save(settings);
}

void AppStore::saveSettings(const AppSettings &settings, std::function<void(const SettingsSaveOutcome &)> done)
{
    m_settings->save(settings, std::move(done));
}

void AppStore::flushSettingsEdits()
{
    m_settings->flushEdits();
}

bool AppStore::settingsKeyWritesPending() const
{
    return m_settings->keyWritesPending();
}

// ---- Subscriptions and the feed refresh

int AppStore::subscribe(const QString &feedUrl)
{
    return subscribeFromQml(feedUrl, std::nullopt, false);
}

int AppStore::subscribePodcast(const QVariant &value)
{
    const ITunesPodcast record = recordFrom(value);
    return subscribeFromQml(record.feedUrl.value_or(QString()), DirectoryHint::of(record), false);
}

int AppStore::subscribePodcastAndOpen(const QVariant &value)
{
    const ITunesPodcast record = recordFrom(value);
    return subscribeFromQml(record.feedUrl.value_or(QString()), DirectoryHint::of(record), true);
}

int AppStore::subscribeFromQml(const QString &feedUrl, const std::optional<DirectoryHint> &hint, bool open)
{
    // Counts up from 0, so the first ticket is 1. The callback keeps its own copy, which lets QML
    // tell apart two requests for the same address.
    const int ticket = ++m_lastTicket;
    // The answer may arrive after the store is gone; the QPointer is then null and the callback
    // does nothing.
    subscribe(feedUrl, hint, [self = QPointer(this), ticket, feedUrl, open](Show *show) {
        if (!self)
            return;
        // The page opens before the signal goes out, so a subscribeFinished handler already sees
        // the new view. A failed subscription opens nothing but still emits, which closes its
        // ticket.
        if (open && show)
            self->navigate(AppView::show(show->id()));
        Q_EMIT self->subscribeFinished(ticket, feedUrl, show);
    });
    return ticket;
}

QStringList AppStore::subscribingFeeds() const
{
    return m_subscriptions->subscribingFeeds();
}

void AppStore::subscribe(
    const QString &feedUrl, const std::optional<DirectoryHint> &hint, std::function<void(Show *)> done)
{
    m_subscriptions->subscribe(feedUrl, hint, std::move(done));
}

Show *AppStore::subscribedShow(const QVariant &record) const
{
    return m_subscriptions->subscribedShow(recordFrom(record));
}

void AppStore::unsubscribe(const QString &showId)
{
    m_subscriptions->unsubscribe(showId);
}

void AppStore::refreshAllSubscribed(std::function<void()> done)
{
    m_subscriptions->refreshAll(std::move(done));
}

// ---- The play queue

bool AppStore::enqueue(Episode *episode, const QString &reason, bool silent)
{
    // The context is a QPointer, so this also covers one that was destroyed after attach(), not
    // just a store never attached.
    if (!m_context || !episode)
        return false;
    const PlayQueue::Outcome outcome = PlayQueue::enqueue(m_context, episode, reason, m_clock->now());
    // A failed save is told even when silent is set; silent only holds back the two success
    // messages.
    if (!outcome.saved())
        toastQueueFailure(outcome);
    else if (!silent)
        toast(outcome.changed ? tr("Added to queue") : tr("Already in queue"));
    // True only when the queue changed and the change was saved. An episode that was already
    // queued gives false without any failure.
    return outcome.changed && outcome.saved();
}

void AppStore::playNext(Episode *episode, const QString &reason, bool silent)
{
    if (!m_context || !episode)
        return;
    const PlayQueue::Outcome outcome = PlayQueue::playNext(m_context, episode, reason, m_clock->now());
    // Unlike enqueue(), this does not look at outcome.changed: any saved outcome gets the same
    // message.
    if (!outcome.saved())
        toastQueueFailure(outcome);
    else if (!silent)
        m_toasts->toast(tr("Playing next"));
}

void AppStore::playNextBatch(const QList<Episode *> &episodes, const QString &reason)
{
    // A saved outcome passes through toastQueueFailure() without a word, so this and the queue
    // edits below can hand over their result unchecked and stay quiet on success.
    if (m_context)
        toastQueueFailure(PlayQueue::playNextBatch(m_context, episodes, reason, m_clock->now()));
}

void AppStore::reorderQueue(const QList<int> &from, int to)
{
    if (m_context)
        toastQueueFailure(PlayQueue::reorder(m_context, from, to));
}

void AppStore::clearQueue()
{
    if (m_context)
        toastQueueFailure(PlayQueue::clear(m_context));
}

void AppStore::removeFromQueue(Episode *episode)
{
    if (m_context && episode)
        toastQueueFailure(PlayQueue::remove(m_context, episode->id()));
}

void AppStore::toastQueueFailure(const PlayQueue::Outcome &outcome)
{
    if (!outcome.saved())
        m_toasts->toast(tr("Couldn't save the queue: %1").arg(outcome.error));
}

// ---- Playback

void AppStore::startPlaying(Episode *episode)
{
    m_playback->startPlaying(episode);
}

void AppStore::choosePlaybackRate(double rate)
{
    player()->setPlaybackRate(rate);
    // settings() returns a copy, so the edit reaches the store only through the save, and the
    // other fields go back as they were.
    AppSettings changed = settings();
    changed.playbackRate = rate;
    saveSettings(changed);
}

void AppStore::playFrom(Episode *episode, double seconds, bool exact)
{
    m_playback->playFrom(episode, seconds, exact);
}

void AppStore::togglePlay(Episode *episode)
{
    m_playback->togglePlay(episode);
}

void AppStore::chooseTranscription(const QString &modelId)
{
    AppSettings changed = settings();
    if (modelId.isEmpty()) {
        // Only the engine is switched here; this branch does not write the on-device model or its
        // picked mark.
        changed.setUsesLocalEngine(false);
    } else {
        // What is stored is the id of the model that running() gives for modelId, not the text
        // passed in.
        changed.localWhisperModel = LocalWhisperModels::id(LocalWhisperModels::running(modelId));
        changed.localWhisperPicked = true;
        changed.setUsesLocalEngine(true);
    }
    saveSettings(changed);
}

// ---- Highlights and concepts

void AppStore::saveHighlight(Episode *episode, double at, const QString &quote, const QString &note)
{
    if (!m_context || !episode)
        return;
    // The id is "hl_" followed by an upper-case UUID without braces, 3 + 36 = 39 characters.
    auto *highlight
        = new Highlight(QStringLiteral("hl_") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), at, quote,
            note, m_clock->now());
    // Linked before the insert, so the highlight enters the context with its episode already set.
    highlight->setEpisode(episode);
    QString error;
    // The save runs only if the insert succeeded, and error holds the reason from whichever step
    // failed.
    if (!m_context->insert(highlight, &error) || !m_context->save(&error))
        return m_toasts->toast(tr("Couldn't save the highlight: %1").arg(error));
    m_toasts->toast(tr("Highlight saved"));
}

QString AppStore::removeHighlight(Highlight *highlight)
{
    // With no context or no highlight nothing is removed, and the caller gets the same empty text
    // as after a success.
    if (!m_context || !highlight)
        return {};
    m_context->remove(highlight);
    QString error;
    // The message is built only after save() has returned false, so error is filled by then.
    return m_context->save(&error) ? QString() : tr("Couldn't remove the highlight: %1").arg(error);
}

QString AppStore::rebuildConcepts()
{
    return m_context ? ConceptLibrary::rebuild(m_context) : QString();
}

QString AppStore::inferCluster(const QString &name)
{
    return ConceptLibrary::inferCluster(name);
}

EpisodeInsight *AppStore::insight(const QString &episodeId)
{
    EpisodeInsight *insight = m_insights->insight(episodeId);
    // An object without a parent that an invokable returns would pass to the JavaScript engine,
    // whose garbage collector could delete it while C++ still uses it.
    QJSEngine::setObjectOwnership(insight, QJSEngine::CppOwnership);
    return insight;
}

EpisodeInsights *AppStore::insights() const
{
    return m_insights.get();
}

QString AppStore::deleteTranscript(Episode *episode)
{
    QString error;
    return m_insights->deleteTranscript(episode, &error) ? QString() : error;
}
