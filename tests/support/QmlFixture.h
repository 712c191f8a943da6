#pragma once

#include "AppStoreFixture.h"
#include "FakeSpeechBackend.h"
#include "LoopbackServer.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class AppStore;
class AudioPlayerStore;
class DownloadStore;
class Episode;
class LocalWhisperService;
class ModelContext;
class QQmlEngine;
class QQuickItem;
class Show;
class TaskCenter;
class TranscribeStore;
class UpdateChecker;
Q_MOC_INCLUDE("Models/Episode.h")
Q_MOC_INCLUDE("Models/Show.h")
Q_MOC_INCLUDE("Playback/AudioPlayerStore.h")
Q_MOC_INCLUDE("Storage/ModelContext.h")
Q_MOC_INCLUDE("Stores/AppStore.h")
Q_MOC_INCLUDE("Stores/DownloadStore.h")
Q_MOC_INCLUDE("Stores/TaskCenter.h")
Q_MOC_INCLUDE("Stores/TranscribeStore.h")
Q_MOC_INCLUDE("Updates/UpdateChecker.h")

// The program's real stores for QML tests, on the fakes of this folder: a fresh on-disk store, a fake
// clock, the player on a fake backend, a fake speech engine, a fake secret store, and one loopback server
// for every outside host. QML reaches it as the `Fixture` singleton of `import TuvoTest` (see register()),
// and tests/qml/TestEnvironment.qml is a ViewEnvironment over it. Each QML test file gets a fresh one;
// call reset() in a TestCase's init() to start every test from an empty library on Listen Now.
class QmlFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AppStore *store READ store CONSTANT)
    Q_PROPERTY(AudioPlayerStore *player READ player CONSTANT)
    Q_PROPERTY(DownloadStore *downloads READ downloads CONSTANT)
    Q_PROPERTY(TranscribeStore *transcribes READ transcribes CONSTANT)
    Q_PROPERTY(UpdateChecker *updater READ updater CONSTANT)
    Q_PROPERTY(TaskCenter *taskCenter READ taskCenter CONSTANT)
    Q_PROPERTY(ModelContext *modelContext READ modelContext CONSTANT)
    // The addresses the update offer's Download opened, oldest first.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
    // The ids of the tasks from addTask() whose work was told to stop, oldest first.
    Q_PROPERTY(QStringList cancelledTasks READ cancelledTasks NOTIFY cancelledTasksChanged)

public:
    static constexpr const char *kRunningVersion = "1.0.0";

    QmlFixture();
    ~QmlFixture() override;

    // Makes `import TuvoTest` give each QML engine the fixture that `current` returns at the time.
    static void registerType(std::function<QmlFixture *()> current);

    AppStore *store() const;
    AudioPlayerStore *player() const;
    DownloadStore *downloads() const { return m_downloads.get(); }
    TranscribeStore *transcribes() const { return m_transcribes.get(); }
    UpdateChecker *updater() const { return m_updater.get(); }
    TaskCenter *taskCenter() const { return m_tasks.get(); }
    ModelContext *modelContext() const;
    QStringList openedUrls() const { return m_openedUrls; }
    QStringList cancelledTasks() const { return m_cancelledTasks; }

    FakeClock &clock() { return m_app.clock; }
    FakePlayerBackend &playerBackend() { return *m_app.backend; }
    FakeSpeechBackend &speech() { return *m_speech; }
    LoopbackServer &server() { return m_server; }

    // Every record removed, the player empty, the first page without a back stack, default settings (not
    // saved), no search, toast, task or update offer.
    Q_INVOKABLE void reset();
    // The keyring refuses every write of the secrets with these names ("openaiKey"…) until the next reset.
    Q_INVOKABLE void failKeyring(const QStringList &names);
    // Moves the fake clock; timers that fall due (toasts, throttles, task removal) fire inside.
    Q_INVOKABLE void advance(double ms);
    // The audio engine reports `duration` and lands the player's start or seek at `seconds`.
    Q_INVOKABLE void landPlayer(double seconds, double duration);
    // The audio engine finds the loaded audio cannot be played (as a 404 would).
    Q_INVOKABLE void failPlayer(const QString &reason);
    // Sets the fake clock's date and time; no timer fires.
    Q_INVOKABLE void setNow(const QDateTime &now);
    // The messages of the toasts shown now, oldest first.
    Q_INVOKABLE QStringList toasts() const;

    // A subscribed show added `addedAt` (an invalid date stores none); its feed address refuses
    // connections, so a refresh stays on the machine.
    Q_INVOKABLE Show *addShow(const QString &id, const QDateTime &addedAt, const QString &title = {});
    Q_INVOKABLE Episode *addEpisode(Show *show, const QString &id, const QDateTime &pubDate = {});
    // `count` episodes of `show` (ids "<prefix>0", "<prefix>1", …, one day apart, newest last) queued in
    // that order at the end of the queue, saved at once: a queue as long as a test needs, fast.
    Q_INVOKABLE void queueEpisodes(Show *show, const QString &prefix, int count);
    // Stored transcript lines ({t, text, speaker}) and the episode marked transcribed.
    Q_INVOKABLE void addTranscript(Episode *episode, const QVariantList &lines);
    // The episode's audio on disk, as after a download, so that a transcription decodes it at once.
    Q_INVOKABLE void placeAudio(Episode *episode);
    // What the on-device engine decodes from now on: `windows` of lines ({t, text}) reported as they are
    // decoded, one window per releaseSpeech(), then the transcript `lines` once released once more.
    Q_INVOKABLE void scriptSpeech(const QVariantList &windows, const QVariantList &lines);
    Q_INVOKABLE void releaseSpeech();
    // A stored transcript line of `episode` at `t` seconds, saved.
    Q_INVOKABLE void addTranscriptLine(Episode *episode, double t, const QString &text, const QString &speaker = {});

    // A task in the task list with the fields given (kind, status, title, subtitle, progress, episodeID;
    // TaskItem's enumerations by name); gives its id as text.
    Q_INVOKABLE QString addTask(const QVariantMap &fields);

    // The web site's manifest offers `version`; returns once the update checker has read it.
    Q_INVOKABLE void offerUpdate(const QString &version, const QString &releaseNotes = {});

    // Every outside host is the loopback server: `path` answers with `body` from now on, `delayMs` after
    // the request.
    Q_INVOKABLE void serve(const QString &path, const QString &body,
        const QString &contentType = QStringLiteral("application/json"), int status = 200, int delayMs = 0);
    Q_INVOKABLE QString url(const QString &path) const;

    // The folder of the on-device model `modelId` in the models folder, with the model's file in it or
    // (`complete` false) only the partial file of a download under way; `present` false removes it.
    Q_INVOKABLE void placeModel(const QString &modelId, bool present, bool complete = true);
    // `path` answers with `bytes` of audio in ten pieces, `pieceDelayMs` apart: a download that stays
    // under way for as long as a test needs.
    Q_INVOKABLE void serveSlowAudio(const QString &path, int bytes, int pieceDelayMs);
    Q_INVOKABLE int requestCount(const QString &path) const;
    // The fixture's own temporary folder as a URL, and what a file holds as UTF-8.
    Q_INVOKABLE QUrl scratchFolder() const;
    // The desktop's documents folder of the run, inside the scratch folder.
    Q_INVOKABLE QUrl documentsFolder() const;
    Q_INVOKABLE QString readFile(const QUrl &file) const;
    // Whether the window of `item` still has layout to do before its next frame: until then what a change
    // moved is not where it will be drawn, and a click by position can meet what lies there only for now.
    Q_INVOKABLE bool layoutPending(QQuickItem *item) const;

Q_SIGNALS:
    void openedUrlsChanged();
    void cancelledTasksChanged();

private:
    template<typename T> void removeAll();
    static QString modelsFolder();
    void check();

    LoopbackServer m_server; // first, so every host points at it before a store reads them
    AppStoreFixture m_app;
    std::unique_ptr<TaskCenter> m_tasks;
    std::unique_ptr<DownloadStore> m_downloads;
    std::shared_ptr<FakeSpeechBackend> m_speech;
    std::unique_ptr<LocalWhisperService> m_local;
    std::unique_ptr<TranscribeStore> m_transcribes;
    std::unique_ptr<UpdateChecker> m_updater;
    QStringList m_openedUrls;
    QStringList m_cancelledTasks;
};
