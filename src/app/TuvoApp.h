#pragma once

#include "app/Warmup.h"

#include <QObject>
#include <QQmlApplicationEngine>
#include <memory>

class AppStore;
class AudioPlayerStore;
class DownloadStore;
class LibraryLock;
class ModelContext;
class QQuickWindow;
class TranscribeStore;
class UpdateChecker;

// The program's start-up: the shared URL cache, the object store, the stores in their order, and the
// one window, which attaches the store's context when it comes on screen and asks for an update check
// 3 s later, and comes to the front when the desktop's player controls ask for it. Closing the window
// saves the settings page's pending edits first.
class TuvoApp : public QObject
{
    Q_OBJECT
public:
    explicit TuvoApp(QObject *parent = nullptr);
    ~TuvoApp() override;

    // False, with the reason on stderr, when the object store cannot be opened; nothing else runs then.
    // The file is checked in the background once open (ModelContext::notice). Also false when another
    // running copy has the library: its window is brought to the front instead (handedOver()), or, when
    // that cannot be done, this is the reason.
    bool start();
    bool handedOver() const { return m_handedOver; }
    // After a failed start: a window with the reason, for a user who sees no standard error. Closing it
    // quits the event loop.
    QQuickWindow *showStartFailure();

    QQuickWindow *window() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the library for this process, or hands over to the copy that has it; false when this start
    // ends there.
    bool takeLibrary(const QString &storePath);
    void onWindowAppeared();
    bool holdCloseForKeyring(QQuickWindow *window);
    // The window of the QML file at `url`, made with `properties`; null, with the reason on stderr,
    // when it cannot be made.
    QQuickWindow *createWindow(const QString &url, const QVariantMap &properties);

    QString m_startFailure;
    bool m_closing = false;
    bool m_handedOver = false;
    std::unique_ptr<LibraryLock> m_lock; // before the store, which it outlives
    Warmup m_busWarmup;
    Warmup m_glWarmup;
    std::unique_ptr<ModelContext> m_context;
    std::unique_ptr<AudioPlayerStore> m_player;
    std::unique_ptr<AppStore> m_store;
    std::unique_ptr<DownloadStore> m_downloads;
    std::unique_ptr<TranscribeStore> m_transcribes;
    std::unique_ptr<UpdateChecker> m_updater;
    // Declared last so that the views go before the stores and the store they read: the window first,
    // then the engine that made it.
    QQmlApplicationEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};
