/*
 * Gives QML tests an application core to drive: stores on a test clock, a scripted player backend
 * and speech engine, and an update checker, with the outside hosts sent to a loopback server. A
 * test seeds records, sets what the server, the player or the speech engine will answer, and moves
 * time on with advance(). The methods that seed records save the one model context before they
 * return. Cancelled tasks and opened links are collected in lists whose change signals QML can
 * follow. reset() puts the shared state back, so one fixture can serve several tests in turn.
 */
#include "QmlFixture.h"

#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/QueueItem.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "Playback/AudioPlayerStore.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/PlayQueue.h"
#include "Stores/TaskCenter.h"
#include "Stores/ToastCenter.h"
#include "Stores/TranscribeStore.h"
#include "Transcription/LocalWhisperService.h"
#include "Transcription/WhisperBackend.h"
#include "Updates/UpdateChecker.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtQuickTest/quicktest.h>

QmlFixture::QmlFixture()
{
    // The hosts are redirected before the services below are built, so none of those can pick up
    // an outside address while it is being constructed.
    Hosts &hosts = Hosts::current();
    hosts.directory = hosts.anthropic = hosts.openai = hosts.gemini = hosts.website = hosts.modelHub = m_server.url();

    AppStore::setShared(m_app.store.get());
    // The order matters: the transcribe store takes plain pointers to the downloads, the local
    // service and the tasks, so these must exist first.
    m_tasks = std::make_unique<TaskCenter>(&m_app.clock);
    m_downloads = std::make_unique<DownloadStore>(m_app.context.get(), &m_app.clock);
    // The backend is shared with the local service, which lets scriptSpeech() and releaseSpeech()
    // reach the same engine that a transcription uses.
    m_speech = std::make_shared<FakeSpeechBackend>();
    m_local = std::make_unique<LocalWhisperService>(m_speech);
    m_transcribes = std::make_unique<TranscribeStore>(
        m_downloads.get(), m_app.store.get(), m_local.get(), m_tasks.get(), &m_app.clock);
    m_updater = std::make_unique<UpdateChecker>(&m_app.clock, QString::fromLatin1(kRunningVersion));
    // A link the updater wants to open is recorded here instead of reaching a browser.
    m_updater->setUrlOpener([this](const QUrl &url) {
        m_openedUrls.append(url.toString());
        Q_EMIT openedUrlsChanged();
    });
}

QmlFixture::~QmlFixture() = default;

void QmlFixture::registerType(std::function<QmlFixture *()> current)
{
    qmlRegisterSingletonType<QmlFixture>(
        "TuvoTest", 1, 0, "Fixture", [current = std::move(current)](QQmlEngine *, QJSEngine *) -> QObject * {
            QmlFixture *fixture = current();
            // The engine would otherwise own the singleton and delete it on shutdown, while the
            // fixture belongs to the C++ side.
            QQmlEngine::setObjectOwnership(fixture, QQmlEngine::CppOwnership);
            return fixture;
        });
}

AppStore *QmlFixture::store() const
{
    return m_app.store.get();
}

AudioPlayerStore *QmlFixture::player() const
{
    return m_app.player.get();
}

ModelContext *QmlFixture::modelContext() const
{
    return m_app.context.get();
}

template<typename T> void QmlFixture::removeAll()
{
    // Each call fetches afresh, so records that went along with an earlier type's removal are not
    // in the list and are not removed twice.
    for (T *record : m_app.context->fetch<T>())
        m_app.context->remove(record);
    m_app.context->save();
}

void QmlFixture::failKeyring(const QStringList &names)
{
    // The set is replaced, not extended: the names of an earlier call work again, and an empty
    // list ends all failures.
    m_app.secrets.failing = QSet<QString>(names.cbegin(), names.cend());
}

void QmlFixture::reset()
{
    // Playback stops before the records are removed, so the player is not left on an episode that
    // is about to go.
    m_app.player->teardown();
    m_app.player->setPlaybackRateValue(1);
    m_app.secrets.failing.clear();
    AppStore *store = m_app.store.get();
    store->updateSearch(QString());
    store->goTo(AppView::listenNow());
    store->setSettings(AppSettings());
    // Shows first: what hangs off them goes with them.
    removeAll<Show>();
    removeAll<Episode>();
    removeAll<Highlight>();
    removeAll<QueueItem>();
    removeAll<Concept>();
    // Moves the clock by a toast's whole lifetime, so the toasts a test left reach their end.
    advance(ToastCenter::lifetimeMs);
    // The list is read again on every turn because remove() changes it.
    while (!m_tasks->items().isEmpty())
        m_tasks->remove(m_tasks->items().constFirst().id);
    // An earlier offer or failure is cleared by a real check against a manifest with the running
    // version, which is nothing newer. The check waits on the server, so it is skipped when there
    // is nothing to clear.
    if (m_updater->hasUpdate() || !m_updater->failure().isEmpty()) {
        serve(QStringLiteral("/version.json"),
            QStringLiteral(R"({"version":"%1","downloadURL":"https://tuvo.example/get"})").arg(kRunningVersion));
        check();
    }
    QDir(modelsFolder()).removeRecursively();
    // A script's gate opens; its windows stay, as a run a test left may still read them.
    m_speech->engine->released = -1;
    m_openedUrls.clear();
    m_cancelledTasks.clear();
    Q_EMIT openedUrlsChanged();
    Q_EMIT cancelledTasksChanged();
}

void QmlFixture::advance(double ms)
{
    // The fraction is cut off: 1500.9 moves the clock by 1500 ms.
    m_app.clock.advance(qint64(ms));
}

void QmlFixture::landPlayer(double seconds, double duration)
{
    // The duration goes first, so the position lands in an item whose length is already known.
    m_app.backend->setDuration(duration);
    m_app.backend->land(seconds);
}

void QmlFixture::failPlayer(const QString &reason)
{
    m_app.backend->fail(reason);
}

void QmlFixture::setNow(const QDateTime &now)
{
    m_app.clock.setNow(now);
}

Show *QmlFixture::addShow(const QString &id, const QDateTime &addedAt, const QString &title)
{
    Show *show = m_app.addShow(id, title.isEmpty() ? QStringLiteral("Show ") + id : title);
    show->setAddedAt(addedAt);
    m_app.context->save();
    return show;
}

Episode *QmlFixture::addEpisode(Show *show, const QString &id, const QDateTime &pubDate)
{
    // Its audio comes slowly from the loopback site: a download a test starts runs until the test ends it,
    // and nothing leaves the machine.
    const QString audio = QStringLiteral("/audio/") + id + QStringLiteral(".mp3");
    // At 1048576 bytes, serveSlowAudio() sends pieces of 104857 bytes with 5 seconds between them.
    serveSlowAudio(audio, 1 << 20, 5000);
    Episode *episode = m_app.addEpisode(show, id, 600, url(audio), pubDate);
    // An invalid date is set once more after the add, so the episode has no publication date
    // whatever the helper put in its place.
    if (!pubDate.isValid()) {
        episode->setPubDate(pubDate);
        m_app.context->save();
    }
    return episode;
}

void QmlFixture::placeAudio(Episode *episode)
{
    // The file only has to exist under the episode's id; its five bytes are not playable audio. A
    // failed write ends the test program, as later checks would mislead.
    const QString path = QDir(m_app.dirs.root()).filePath(episode->id() + QStringLiteral(".mp3"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("audio") != 5)
        qFatal("could not write %s", qPrintable(path));
    episode->setLocalFilePath(path);
    episode->setDownloaded(true);
    m_app.context->save();
}

void QmlFixture::scriptSpeech(const QVariantList &windows, const QVariantList &lines)
{
    const auto segments = [](const QVariantList &lines) {
        QList<EngineSegment> out;
        for (const QVariant &line : lines) {
            const QVariantMap map = line.toMap();
            // Only a start time is given, so each segment lasts one second: t = 12 runs from 12 to
            // 13.
            out.append({ 0, map.value(QStringLiteral("t")).toDouble(), map.value(QStringLiteral("t")).toDouble() + 1,
                map.value(QStringLiteral("text")).toString() });
        }
        return out;
    };
    FakeSpeechEngine &engine = *m_speech->engine;
    engine.windows.clear();
    for (const QVariant &window : windows)
        engine.windows.append(segments(window.toList()));
    engine.results = { { QString(), QStringLiteral("en"), segments(lines) } };
    // Zero closes the gate for the new script; each releaseSpeech() raises the count by one.
    engine.released = 0;
}

void QmlFixture::releaseSpeech()
{
    ++m_speech->engine->released;
}

void QmlFixture::queueEpisodes(Show *show, const QString &prefix, int count)
{
    ModelContext *context = m_app.context.get();
    const QList<QueueItem *> queued = PlayQueue::load(context);
    // New items go behind the last queued one, 1000 apart: after a last position of 2000, three
    // items get 3000, 4000 and 5000.
    qint64 position = queued.isEmpty() ? 0 : queued.last()->position() + 1000;
    // Dates rise with the index and stay in the past: with a count of 3 they are three, two and
    // one days ago.
    const QDateTime first = m_app.clock.now().addDays(-count);
    for (int i = 0; i < count; ++i) {
        const QString id = prefix + QString::number(i);
        auto *episode = new Episode(id, id, QStringLiteral("Episode ") + id, first.addDays(i), 600, QString());
        episode->setShow(show);
        context->insert(episode);
        auto *item = new QueueItem(id, position, QStringLiteral("auto"), m_app.clock.now());
        item->setEpisode(episode);
        context->insert(item);
        position += 1000;
    }
    context->save();
}

void QmlFixture::addTranscript(Episode *episode, const QVariantList &lines)
{
    qint64 index = 0;
    for (const QVariant &value : lines) {
        const QVariantMap line = value.toMap();
        auto *record = new TranscriptLineModel(line.value(QStringLiteral("t")).toDouble(),
            line.value(QStringLiteral("text")).toString(), line.value(QStringLiteral("speaker")).toString(), index++);
        record->setEpisode(episode);
        m_app.context->insert(record);
    }
    episode->setTranscribed(true);
    m_app.context->save();
}

void QmlFixture::addTranscriptLine(Episode *episode, double t, const QString &text, const QString &speaker)
{
    // The index is the number of lines before this one is attached, so a fourth line gets 3,
    // continuing the numbering of addTranscript().
    auto *line = new TranscriptLineModel(t, text, speaker, episode->transcriptLines().size());
    line->setEpisode(episode);
    m_app.context->insert(line);
    m_app.context->save();
}

QString QmlFixture::addTask(const QVariantMap &fields)
{
    TaskItem task;
    // Fields left out of the map keep the task's default kind and status; the texts become empty
    // and the progress 0.
    task.kind = TaskItem::Kind(fields.value(QStringLiteral("kind"), int(task.kind)).toInt());
    task.status = TaskItem::Status(fields.value(QStringLiteral("status"), int(task.status)).toInt());
    task.title = fields.value(QStringLiteral("title")).toString();
    task.subtitle = fields.value(QStringLiteral("subtitle")).toString();
    task.progress = fields.value(QStringLiteral("progress")).toDouble();
    task.episodeID = fields.value(QStringLiteral("episodeID")).toString();
    // The id is taken before the task is moved into the center, since the cancel callback and the
    // caller both need it.
    const QString id = task.id.toString(QUuid::WithoutBraces);
    task.onCancel = [this, id] {
        m_cancelledTasks.append(id);
        Q_EMIT cancelledTasksChanged();
    };
    m_tasks->add(std::move(task));
    return id;
}

void QmlFixture::offerUpdate(const QString &version, const QString &releaseNotes)
{
    // A skipped version is remembered in the settings, beyond a single test, so it is forgotten
    // here to let the same version be offered again.
    QSettings(QStringLiteral("Tuvo"), QStringLiteral("Tuvo")).remove(QLatin1String(UpdateChecker::kSkippedVersionKey));
    QJsonObject manifest { { QStringLiteral("version"), version },
        { QStringLiteral("downloadURL"), QStringLiteral("https://tuvo.example/get") },
        { QStringLiteral("releaseNotes"), releaseNotes } };
    serve(QStringLiteral("/version.json"), QString::fromUtf8(QJsonDocument(manifest).toJson()));
    check();
}

void QmlFixture::check()
{
    // The spy is attached before the check starts. Waiting turns the event loop for up to 10
    // seconds, and a timeout only logs a warning, so the caller carries on with the updater as it
    // is.
    QSignalSpy finished(m_updater.get(), &UpdateChecker::checkFinished);
    m_updater->checkNow();
    if (!finished.wait(10'000))
        qWarning("QmlFixture: the update check did not finish");
}

void QmlFixture::serve(const QString &path, const QString &body, const QString &contentType, int status, int delayMs)
{
    ScriptedReply reply = ScriptedReply::text(body.toUtf8(), contentType.toUtf8(), status);
    reply.delayMs = delayMs;
    m_server.route(path, reply);
}

void QmlFixture::serveSlowAudio(const QString &path, int bytes, int pieceDelayMs)
{
    ScriptedReply reply = ScriptedReply::audio(bytes);
    // A tenth of the body per piece, but at least one byte, as fewer than 10 bytes would divide to
    // 0.
    reply.chunkSize = std::max(bytes / 10, 1);
    reply.chunkDelayMs = pieceDelayMs;
    m_server.route(path, reply);
}

QStringList QmlFixture::toasts() const
{
    QStringList messages;
    for (const ToastItem &toast : m_app.store->toasts())
        messages.append(toast.message);
    return messages;
}

QUrl QmlFixture::scratchFolder() const
{
    return QUrl::fromLocalFile(m_app.dirs.root());
}

QUrl QmlFixture::documentsFolder() const
{
    return QUrl::fromLocalFile(m_app.dirs.documents());
}

QString QmlFixture::readFile(const QUrl &file) const
{
    QFile in(file.toLocalFile());
    // A file that cannot be opened reads the same as an empty one.
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

bool QmlFixture::layoutPending(QQuickItem *item) const
{
    // False as well for a null item or one that is not in a window, so a wait on it ends at once.
    return item && item->window() && QQuickTest::qIsPolishScheduled(item->window());
}

QString QmlFixture::url(const QString &path) const
{
    return m_server.url(path).toString();
}

QString QmlFixture::modelsFolder()
{
    // reset() deletes this folder with everything in it, so the generic data location must already
    // be the test's own.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Tuvo/Orvane"));
}

void QmlFixture::placeModel(const QString &modelId, bool present, bool complete)
{
    const QString folder = QDir(modelsFolder()).filePath(modelId);
    // Clearing first keeps the states apart: a complete model file never stays beside a partial
    // one from an earlier call.
    QDir(folder).removeRecursively();
    if (!present)
        return;
    QDir().mkpath(folder);
    const QString file = WhisperBackend::modelFile(folder, modelId);
    // Opening for writing creates an empty file. An incomplete model has only the name with the
    // .part ending, so the real file name is absent.
    QFile(complete ? file : file + QStringLiteral(".0123.part")).open(QIODevice::WriteOnly);
}

int QmlFixture::requestCount(const QString &path) const
{
    return m_server.requestCount(path);
}
