#include "Stores/AppStore.h"

#include "Models/AppSettingsRecord.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Platform/Clock.h"
#include "Platform/NotificationHub.h"
#include "Platform/SecretStore.h"
#include "Transcription/AudioDownloader.h"
#include "Playback/AudioPlayerStore.h"
#include "Text/IDFactory.h"
#include "Playback/MediaCommandsService.h"
#include "Feeds/RSSService.h"
#include "Storage/ModelContext.h"
#include "Stores/ConceptLibrary.h"
#include "Stores/PlayQueue.h"

#include <QFileInfo>
#include <QHash>
#include <QJSEngine>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

AppStore *s_shared = nullptr;

const QList<SettingsKey::Key> kProviderKeys
    = { SettingsKey::openaiKey, SettingsKey::anthropicKey, SettingsKey::geminiKey, SettingsKey::customKey };

QString providerName(SettingsKey::Key key)
{
    switch (key) {
    case SettingsKey::openaiKey:
        return QStringLiteral("OpenAI");
    case SettingsKey::anthropicKey:
        return QStringLiteral("Anthropic");
    case SettingsKey::geminiKey:
        return QStringLiteral("Gemini");
    default:
        return QStringLiteral("custom provider");
    }
}

QVariant columnValue(const AppSettingsRecord *row, SettingsKey::Column column)
{
    switch (column) {
    case SettingsKey::Column::Text:
        return row->stringValue().isNull() ? QVariant() : QVariant(row->stringValue());
    case SettingsKey::Column::Number:
        return row->doubleValue();
    case SettingsKey::Column::Flag:
        return row->boolValue();
    case SettingsKey::Column::None:
        break;
    }
    return {};
}

AppSettingsRecord *settingsRow(ModelContext *ctx, const QString &key)
{
    const QList<AppSettingsRecord *> rows
        = ctx->fetch<AppSettingsRecord>({ QStringLiteral("key = ?"), { key }, {}, 1 });
    return rows.isEmpty() ? nullptr : rows.first();
}

// Downloaded audio is only trusted inside Tuvo's own audio folder.
bool isOwnAudioFile(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = QFileInfo(AudioDownloader::audioFolder()).canonicalFilePath();
    return file.isFile() && !folder.isEmpty() && file.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
}

QUrl remoteAudioUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    return url;
}

Episode *newEpisode(const QString &id, const ParsedEpisode &item, Show *show)
{
    auto *episode = new Episode(id, item.guid, item.title, item.pubDate, item.duration, item.audioUrl,
        item.description.value_or(QString()), item.audioType.value_or(QString()),
        item.audioSize ? QVariant(*item.audioSize) : QVariant());
    episode->setShow(show);
    return episode;
}

QString episodeID(const QString &showID, const ParsedEpisode &item)
{
    return showID + QStringLiteral("_ep_") + IDFactory::djb2(item.guid);
}

} // namespace

struct AppStore::PendingLoad
{
    int generation = 0;
    AppSettings working;
    int outstanding = 0;
    bool rowEmptied = false;
    bool readFailed = false;
};

AppStore::AppStore(AudioPlayerStore *player, Clock *clock, SecretStore *secrets, QObject *parent)
    : QObject(parent),
      m_clock(clock ? clock : Clock::system()),
      m_secrets(secrets ? secrets : SecretStore::system()),
      m_player(player),
      m_mediaCommands(new MediaCommandsService(this)),
      m_lastPositionSaveMs(std::numeric_limits<qint64>::min())
{
    m_mediaCommands->hookUp(m_player);

    QPointer<AppStore> self(this);
    m_player->onPositionChanged = [self](const QString &id, double time, double duration) {
        if (!self)
            return;
        const qint64 now = self->m_clock->elapsedMs();
        if (self->m_lastPositionSaveMs == std::numeric_limits<qint64>::min()
            || now - self->m_lastPositionSaveMs >= positionSaveIntervalMs) {
            self->m_lastPositionSaveMs = now;
            self->persistPlaybackPosition(id, time, duration);
        }
        self->pushNowPlayingPlayState(self->m_player->isPlaying());
    };
    m_player->onFinished = [self](const QString &id) {
        if (!self)
            return;
        self->markFinished(id);
        self->m_mediaCommands->clearNowPlaying();
    };
    m_player->onWillStop = [self](const QString &id, double time, double duration) {
        if (!self)
            return;
        self->persistPlaybackPosition(id, time, duration);
        self->m_lastPositionSaveMs = self->m_clock->elapsedMs();
        self->pushNowPlayingPlayState(false);
    };
    connect(m_player, &AudioPlayerStore::playbackFailed, this, [this](const QString &, const QString &) {
        m_mediaCommands->clearNowPlaying();
        toast(QStringLiteral("The audio could not be played."));
    });
}

AppStore::~AppStore()
{
    if (m_player) {
        m_player->onPositionChanged = nullptr;
        m_player->onFinished = nullptr;
        m_player->onWillStop = nullptr;
    }
    if (m_refreshTimer >= 0)
        m_clock->cancel(m_refreshTimer);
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
    QJSEngine::setObjectOwnership(s_shared, QJSEngine::CppOwnership);
    return s_shared;
}

void AppStore::setView(const AppView &view)
{
    if (m_view == view)
        return;
    m_view = view;
    Q_EMIT viewChanged();
}

void AppStore::setSettings(const AppSettings &settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    Q_EMIT settingsChanged();
}

void AppStore::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

QVariantList AppStore::toastList() const
{
    QVariantList list;
    list.reserve(m_toasts.size());
    for (const ToastItem &item : m_toasts)
        list.append(QVariant::fromValue(item));
    return list;
}

AudioPlayerStore *AppStore::player() const
{
    return m_player;
}

ModelContext *AppStore::context() const
{
    return m_context;
}

void AppStore::attach(ModelContext *context)
{
    m_context = context;
    loadSettings();
    startAutoRefresh();
}

// ---- Navigation and search

void AppStore::navigate(const AppView &to)
{
    if (to == m_view)
        return;
    m_navStack.append(m_view);
    while (m_navStack.size() > navStackLimit)
        m_navStack.removeFirst();
    setView(to);
}

void AppStore::navigate(AppView::Kind kind, const QString &text)
{
    navigate(AppView::make(kind, text));
}

void AppStore::goTo(const AppView &to)
{
    m_navStack.clear();
    setView(to);
}

void AppStore::goTo(AppView::Kind kind, const QString &text)
{
    goTo(AppView::make(kind, text));
}

void AppStore::back()
{
    setView(m_navStack.isEmpty() ? AppView::listenNow() : m_navStack.takeLast());
}

void AppStore::updateSearch(const QString &text)
{
    if (m_search != text) {
        m_search = text;
        Q_EMIT searchChanged();
    }
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        if (m_view != AppView::browse()) {
            m_preSearchView = m_view;
            m_enteredBrowseForSearch = true;
            setView(AppView::browse());
        }
        // Queued, so the browse page has come on screen and listens by the time it arrives.
        QMetaObject::invokeMethod(
            NotificationHub::instance(), [trimmed] { Q_EMIT NotificationHub::instance()->runiTunesSearch(trimmed); },
            Qt::QueuedConnection);
        return;
    }
    if (m_view == AppView::browse() && m_enteredBrowseForSearch) {
        setView(m_preSearchView);
        m_enteredBrowseForSearch = false;
    }
}

// ---- Toasts

void AppStore::toast(const QString &message)
{
    const ToastItem item { QUuid::createUuid(), message };
    m_toasts.append(item);
    Q_EMIT toastsChanged();
    m_clock->schedule(toastMs, this, [this, id = item.id] {
        m_toasts.removeIf([&](const ToastItem &t) { return t.id == id; });
        Q_EMIT toastsChanged();
    });
}

// ---- Settings

void AppStore::loadSettings()
{
    if (!m_context)
        return;
    auto load = std::make_shared<PendingLoad>();
    load->generation = ++m_loadGeneration;

    QHash<SettingsKey::Key, QString> leftovers;
    for (AppSettingsRecord *row : m_context->fetch<AppSettingsRecord>()) {
        const std::optional<SettingsKey::Key> key = SettingsKey::fromText(row->key());
        if (!key)
            continue;
        const SettingsKey::Column column = SettingsKey::column(*key);
        if (column == SettingsKey::Column::None) {
            if (!row->stringValue().isNull())
                leftovers.insert(*key, row->stringValue());
            continue;
        }
        load->working.setValue(*key, columnValue(row, column));
    }

    // The four provider keys come from the secret store; a key still found in its row moves there, and
    // its row is emptied only once the secret store holds it.
    load->outstanding = int(kProviderKeys.size());
    for (SettingsKey::Key key : kProviderKeys) {
        const QString name = SettingsKey::toText(key);
        if (leftovers.contains(key)) {
            const QString text = leftovers.value(key);
            load->working.setValue(key, text);
            m_secrets->write(name, text, this, [this, load, key, name, text](SecretStore::Status status) {
                if (status == SecretStore::Status::Ok) {
                    AppSettingsRecord *row = m_context ? settingsRow(m_context, name) : nullptr;
                    if (row && row->stringValue() == text) {
                        row->setStringValue(QString());
                        load->rowEmptied = true;
                    }
                } else {
                    reportUnstoredKey(key, text);
                }
                finishLoad(load);
            });
        } else {
            m_secrets->read(name, this, [this, load, key](SecretStore::Status status, const QString &value) {
                // No entry, or one that cannot be read, leaves the key at none.
                if (status == SecretStore::Status::Ok)
                    load->working.setValue(key, value);
                if (status == SecretStore::Status::Failed) {
                    m_unreadableKeys.insert(key);
                    load->readFailed = true;
                } else {
                    m_unreadableKeys.remove(key);
                }
                finishLoad(load);
            });
        }
    }
}

void AppStore::finishLoad(const std::shared_ptr<PendingLoad> &load)
{
    if (--load->outstanding > 0)
        return;
    // A newer load (a second window's attach) supersedes this one.
    if (load->generation != m_loadGeneration || !m_context)
        return;
    if (load->rowEmptied)
        m_context->save();
    if (load->readFailed)
        toast(QStringLiteral("Couldn't read the provider keys from the keyring."));

    AppSettings &working = load->working;
    if (working.localWhisperModel == u"openai_whisper-large-v3-turbo") {
        working.localWhisperModel = QStringLiteral("openai_whisper-large-v3-v20240930_turbo");
        saveSettings(working);
    }
    if (working.geminiModel == u"gemini-3.1-flash" || working.geminiModel == u"gemini-3.1-flash-preview") {
        working.geminiModel = QStringLiteral("gemini-3.1-flash-lite-preview");
        saveSettings(working);
    }
    setSettings(working);
    m_player->setPlaybackRateValue(working.playbackRate);
    Q_EMIT settingsLoaded();
}

void AppStore::saveSettings(const AppSettings &settings)
{
    if (!m_context)
        return;
    setSettings(settings);
    storeProviderKeys(settings);

    QHash<QString, AppSettingsRecord *> rows;
    for (AppSettingsRecord *row : m_context->fetch<AppSettingsRecord>())
        rows.insert(row->key(), row);
    for (SettingsKey::Key key : SettingsKey::allCases()) {
        const QString name = SettingsKey::toText(key);
        const SettingsKey::Column column = SettingsKey::column(key);
        const QVariant value = settings.value(key);
        // Provider keys never reach a row: their rows stay empty.
        const QString text = column == SettingsKey::Column::Text ? value.toString() : QString();
        const QVariant number = column == SettingsKey::Column::Number ? value : QVariant();
        const QVariant flag = column == SettingsKey::Column::Flag ? value : QVariant();
        AppSettingsRecord *row = rows.value(name);
        if (!row) {
            row = new AppSettingsRecord(name, text, number, flag);
            m_context->insert(row);
            continue;
        }
        row->setStringValue(text);
        row->setDoubleValue(number);
        row->setBoolValue(flag);
    }
    m_context->save();
}

void AppStore::storeProviderKeys(const AppSettings &settings)
{
    for (SettingsKey::Key key : kProviderKeys) {
        const QString name = SettingsKey::toText(key);
        const QString value = settings.value(key).toString();
        if (value.isNull()) {
            // An entry that could not be read at load may still hold the user's key: a save of the
            // settings it never reached must not delete it.
            if (!m_unreadableKeys.contains(key))
                m_secrets->remove(name, this, [](SecretStore::Status) {});
            continue;
        }
        m_unreadableKeys.remove(key);
        m_secrets->write(name, value, this, [this, key, value](SecretStore::Status status) {
            if (status == SecretStore::Status::Ok)
                m_reportedUnstoredKeys.remove(key);
            else
                reportUnstoredKey(key, value);
        });
    }
}

void AppStore::reportUnstoredKey(int key, const QString &value)
{
    // The key stays in the live settings for this run; it is never written anywhere in the clear.
    if (m_reportedUnstoredKeys.value(key) == value && m_reportedUnstoredKeys.contains(key))
        return;
    m_reportedUnstoredKeys.insert(key, value);
    toast(QStringLiteral("Couldn't store the %1 key in the keyring. It is kept until Tuvo quits.")
              .arg(providerName(SettingsKey::Key(key))));
}

// ---- Subscriptions and the feed refresh

void AppStore::subscribe(const QString &feedUrl, const QVariantMap &hint)
{
    std::optional<DirectoryHint> directoryHint;
    if (!hint.isEmpty()) {
        directoryHint = DirectoryHint { hint.value(QStringLiteral("title")).toString(),
            hint.value(QStringLiteral("host")).toString(), hint.value(QStringLiteral("artworkUrl")).toString(),
            hint.value(QStringLiteral("category")).toString(), hint.value(QStringLiteral("itunesId")) };
    }
    subscribe(feedUrl, directoryHint, [self = QPointer(this), feedUrl](Show *show) {
        if (self)
            Q_EMIT self->subscribeFinished(feedUrl, show);
    });
}

void AppStore::subscribe(
    const QString &feedUrl, const std::optional<DirectoryHint> &hint, std::function<void(Show *)> done)
{
    const auto finish = [done](Show *show) {
        if (done)
            done(show);
    };
    if (!m_context)
        return finish(nullptr);
    const QString showID = QStringLiteral("show_") + IDFactory::djb2(feedUrl);
    if (Show *existing = m_context->fetchById<Show>(showID)) {
        toast(QStringLiteral("Already subscribed to ") + existing->title());
        return finish(existing);
    }
    fetchFeed(feedUrl, [this, feedUrl, showID, hint, finish](const ParsedFeed *feed, const QString &error) {
        if (!feed) {
            toast(QStringLiteral("Couldn't fetch feed: ") + error);
            return finish(nullptr);
        }
        if (!m_context)
            return finish(nullptr);
        // Another subscription of the same address may have finished meanwhile.
        if (Show *existing = m_context->fetchById<Show>(showID)) {
            toast(QStringLiteral("Already subscribed to ") + existing->title());
            return finish(existing);
        }
        const ParsedShow &parsed = feed->show;
        auto *show = new Show(showID, hint ? hint->title : parsed.title, hint ? hint->host : parsed.host, feedUrl,
            hint ? hint->artworkUrl : parsed.artworkUrl, parsed.publisher.value_or(QString()),
            parsed.description.value_or(QString()),
            hint && !hint->category.isNull() ? hint->category : parsed.category.value_or(QString()),
            hint ? hint->itunesId : QVariant(), m_clock->now(), QStringLiteral("off"));
        m_context->insert(show);
        QSet<QString> seen;
        for (const ParsedEpisode &item : feed->episodes.first(qMin(feed->episodes.size(), qsizetype(feedItemLimit)))) {
            const QString id = episodeID(showID, item);
            if (seen.contains(id))
                continue;
            seen.insert(id);
            m_context->insert(newEpisode(id, item, show));
        }
        m_context->save();
        toast(QStringLiteral("Subscribed to ") + show->title());
        finish(show);
    });
}

void AppStore::unsubscribe(const QString &showId)
{
    if (!m_context)
        return;
    Show *show = m_context->fetchById<Show>(showId);
    if (!show)
        return;
    // Queue entries of its episodes stay and read as entries without an episode. Jobs still running for
    // these episodes hold ids and look them up again before writing, so they find nothing.
    m_context->remove(show);
    m_context->save();
    toast(QStringLiteral("Unsubscribed"));
}

void AppStore::startAutoRefresh()
{
    if (m_refreshTimer >= 0)
        m_clock->cancel(m_refreshTimer);
    // A pass of the replaced loop that is still running finishes, but its loop ends there.
    scheduleRefreshPass(++m_refreshLoop, firstRefreshDelayMs);
}

void AppStore::scheduleRefreshPass(int loop, qint64 delayMs)
{
    m_refreshTimer = m_clock->schedule(delayMs, this, [this, loop] {
        m_refreshTimer = -1;
        if (loop != m_refreshLoop)
            return;
        refreshAllSubscribed(true, [this, loop] {
            if (loop == m_refreshLoop)
                scheduleRefreshPass(loop, refreshIntervalMs);
        });
    });
}

void AppStore::refreshAllSubscribed(bool silent, std::function<void()> done)
{
    // Passes are always silent: only per-show failures and new-episode counts are told.
    Q_UNUSED(silent);
    const auto finish = [this, done] {
        Q_EMIT refreshPassFinished();
        if (done)
            done();
    };
    if (!m_context)
        return finish();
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

void AppStore::refreshNext(std::shared_ptr<QStringList> showIDs, std::function<void()> done)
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
        if (feed)
            mergeFeed(showID, *feed);
        else
            toast(QStringLiteral("Refresh failed: ") + error);
        refreshNext(showIDs, done);
    });
}

void AppStore::fetchFeed(
    const QString &feedUrl, std::function<void(const ParsedFeed *feed, const QString &errorDescription)> done)
{
    RSSService::fetchAndParse(
        feedUrl, this,
        [done = std::move(done)](const FeedResult &result) {
            if (result.feed)
                done(&*result.feed, {});
            else
                done(nullptr, result.error->errorDescription());
        },
        *m_clock);
}

void AppStore::mergeFeed(const QString &showID, const ParsedFeed &feed)
{
    if (!m_context)
        return;
    Show *show = m_context->fetchById<Show>(showID);
    if (!show)
        return;
    const ParsedShow &parsed = feed.show;
    if (!parsed.title.isEmpty())
        show->setTitle(parsed.title);
    if (!parsed.host.isEmpty())
        show->setHost(parsed.host);
    if (!parsed.artworkUrl.isEmpty())
        show->setArtworkUrl(parsed.artworkUrl);
    if (parsed.description)
        show->setShowDescription(*parsed.description);

    QHash<QString, Episode *> stored;
    const QList<Episode *> storedEpisodes = show->episodes();
    for (Episode *episode : storedEpisodes)
        stored.insert(episode->id(), episode);
    const bool hadEpisodes = !storedEpisodes.isEmpty();

    QList<Episode *> added;
    QSet<QString> created;
    for (const ParsedEpisode &item : feed.episodes.first(qMin(feed.episodes.size(), qsizetype(feedItemLimit)))) {
        const QString id = episodeID(showID, item);
        if (Episode *episode = stored.value(id)) {
            episode->setTitle(item.title);
            // An undated item keeps the date stored before instead of moving to the time of each refresh.
            if (item.hasPubDate)
                episode->setPubDate(item.pubDate);
            if (item.duration > 0)
                episode->setDuration(item.duration);
            if (!item.audioUrl.isEmpty())
                episode->setAudioUrl(item.audioUrl);
            if (item.description)
                episode->setEpisodeDescription(*item.description);
            continue;
        }
        // A guid repeated among the new items gives one episode, from its first item.
        if (created.contains(id))
            continue;
        created.insert(id);
        Episode *episode = newEpisode(id, item, show);
        m_context->insert(episode);
        added.append(episode);
    }
    if (!hadEpisodes || added.isEmpty()) {
        m_context->save();
        return;
    }
    // Queued in the same transaction as the episodes: the batch's save commits both.
    std::stable_sort(
        added.begin(), added.end(), [](const Episode *a, const Episode *b) { return a->pubDate() < b->pubDate(); });
    playNextBatch(added, QStringLiteral("auto"));
    toast(QString::number(added.size()) + QStringLiteral(" new ")
        + (added.size() == 1 ? QStringLiteral("episode") : QStringLiteral("episodes")) + QStringLiteral(" queued"));
}

// ---- The play queue

bool AppStore::enqueue(Episode *episode, const QString &reason, bool silent)
{
    if (!m_context || !episode)
        return false;
    const bool added = PlayQueue::enqueue(m_context, episode, reason, m_clock->now());
    if (!silent)
        toast(added ? QStringLiteral("Added to queue") : QStringLiteral("Already in queue"));
    return added;
}

void AppStore::playNext(Episode *episode, const QString &reason, bool silent)
{
    if (!m_context || !episode)
        return;
    PlayQueue::playNext(m_context, episode, reason, m_clock->now());
    if (!silent)
        toast(QStringLiteral("Playing next"));
}

void AppStore::playNextBatch(const QList<Episode *> &episodes, const QString &reason)
{
    if (m_context)
        PlayQueue::playNextBatch(m_context, episodes, reason, m_clock->now());
}

void AppStore::reorderQueue(const QList<int> &from, int to)
{
    if (m_context)
        PlayQueue::reorder(m_context, from, to);
}

void AppStore::clearQueue()
{
    if (m_context)
        PlayQueue::clear(m_context);
}

void AppStore::removeFromQueue(Episode *episode)
{
    if (m_context && episode)
        PlayQueue::remove(m_context, episode->id());
}

// ---- Playback

void AppStore::startPlaying(Episode *episode)
{
    if (!m_context || !episode)
        return;
    // Only Tuvo's own downloaded files and http(s) addresses reach the player.
    QUrl source;
    if (episode->downloaded() && !episode->localFilePath().isEmpty() && isOwnAudioFile(episode->localFilePath()))
        source = QUrl::fromLocalFile(episode->localFilePath());
    else
        source = remoteAudioUrl(episode->audioUrl());
    if (source.isEmpty()) {
        toast(QStringLiteral("Bad audio URL"));
        return;
    }
    const QString id = episode->id();
    PlayQueue::moveToHead(m_context, id, m_clock->now());
    episode->setLastPlayedAt(m_clock->now());
    m_context->save();

    if (m_player->currentEpisodeID() == id) {
        m_player->play();
        pushNowPlayingForEpisode(episode);
        return;
    }
    const double startAt = episode->played() >= 0.99 ? 0 : episode->position();
    m_player->load(id, source, startAt);
    // Played again from here on, so its position counts once more.
    if (m_finishedEpisodeID == id)
        m_finishedEpisodeID.clear();
    m_player->play();
    pushNowPlayingForEpisode(episode);
}

void AppStore::togglePlay(Episode *episode)
{
    if (!m_context || !episode)
        return;
    if (m_player->currentEpisodeID() == episode->id()) {
        if (m_player->isPlaying())
            m_player->pause();
        else
            m_player->play();
        return;
    }
    startPlaying(episode);
}

void AppStore::markFinished(const QString &episodeID)
{
    if (!m_context)
        return;
    Episode *episode = m_context->fetchById<Episode>(episodeID);
    if (!episode)
        return;
    episode->setPlayed(1.0);
    episode->setPosition(episode->duration());
    m_finishedEpisodeID = episodeID;
    m_context->save();
    advanceQueue(episodeID);
}

void AppStore::advanceQueue(const QString &finishedEpisodeID)
{
    if (!m_context)
        return;
    PlayQueue::remove(m_context, finishedEpisodeID);
    const QList<QueueItem *> queue = PlayQueue::first(m_context, 1);
    if (!queue.isEmpty() && queue.first()->episode())
        startPlaying(queue.first()->episode());
    else
        m_player->teardown();
}

void AppStore::persistPlaybackPosition(const QString &episodeID, double time, double duration)
{
    if (!m_context)
        return;
    // The stop report right after an episode's end would make it read as in progress again.
    if (episodeID == m_finishedEpisodeID)
        return;
    Episode *episode = m_context->fetchById<Episode>(episodeID);
    if (!episode)
        return;
    episode->setPosition(time);
    const double d = duration > 0 ? duration : episode->duration();
    if (d > 0) {
        const double fraction = time / d;
        episode->setPlayed(std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0));
    }
    m_context->save();
}

void AppStore::pushNowPlayingForEpisode(Episode *episode)
{
    m_mediaCommands->setCurrentTitle(episode->title());
    m_mediaCommands->setCurrentArtist(episode->show() ? episode->show()->title() : QString());
    // The desktop reads the elapsed time and the rate from the player itself when it asks.
    m_mediaCommands->setNowPlaying(
        { m_mediaCommands->currentTitle(), m_mediaCommands->currentArtist(), episode->duration() },
        MediaCommandsService::PlaybackState::Playing);
}

void AppStore::pushNowPlayingPlayState(bool isPlaying)
{
    m_mediaCommands->setNowPlaying(
        { m_mediaCommands->currentTitle(), m_mediaCommands->currentArtist(), m_player->duration() },
        isPlaying ? MediaCommandsService::PlaybackState::Playing : MediaCommandsService::PlaybackState::Paused);
}

// ---- Highlights and concepts

void AppStore::saveHighlight(Episode *episode, double at, const QString &quote, const QString &note)
{
    if (!m_context || !episode)
        return;
    auto *highlight
        = new Highlight(QStringLiteral("hl_") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), at, quote,
            note, m_clock->now());
    highlight->setEpisode(episode);
    m_context->insert(highlight);
    m_context->save();
    toast(QStringLiteral("Highlight saved"));
}

void AppStore::rebuildConcepts()
{
    if (m_context)
        ConceptLibrary::rebuild(m_context);
}

QString AppStore::inferCluster(const QString &name)
{
    return ConceptLibrary::inferCluster(name);
}
