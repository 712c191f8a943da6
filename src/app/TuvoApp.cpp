#include "app/TuvoApp.h"

#include "Drawing/DepthlessSurface.h"
#include "Drawing/MovingContent.h"
#include "Platform/DataPaths.h"
#include "Platform/Logging.h"
#include "Platform/Network.h"
#include "Playback/AudioPlayerStore.h"
#include "Playback/MediaCommandsService.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/TaskCenter.h"
#include "Stores/TranscribeStore.h"
#include "Updates/UpdateChecker.h"
#include "app/LibraryLock.h"
#include "app/Warmup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {
constexpr int kUpdateCheckDelayMs = 3000;
// How long a closed window keeps the program running for the keyring to take a key just saved.
constexpr int kKeyringWaitMs = 5000;
// How long a second start waits for the copy that runs to answer on the session bus.
constexpr qint64 kHandOverWaitMs = 10000;
constexpr int kHandOverPollMs = 100;

// The interface is always light, whatever the desktop's theme.
QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xf6, 0xf3, 0xee));
    palette.setColor(QPalette::WindowText, QColor(0x14, 0x14, 0x13));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf6, 0xf3, 0xee));
    palette.setColor(QPalette::Text, QColor(0x14, 0x14, 0x13));
    palette.setColor(QPalette::Button, QColor(0xfc, 0xfa, 0xf7));
    palette.setColor(QPalette::ButtonText, QColor(0x14, 0x14, 0x13));
    palette.setColor(QPalette::PlaceholderText, QColor(0x87, 0x85, 0x7f));
    palette.setColor(QPalette::Highlight, QColor(0xd0, 0x6a, 0x3a));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0x14, 0x14, 0x13));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    return palette;
}

// The icon font comes as TrueType and as WOFF2 under one family name, and fontconfig may list the
// WOFF2 first: FreeType then decompresses it in every thread that draws an icon, some 10 ms each at
// start against well under 1 ms for the TrueType file. A font the program adds once the system's are
// listed takes its family's place.
void preferTrueTypeIcons()
{
    const QString trueType = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
        QStringLiteral("fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    if (trueType.isEmpty())
        return;
    QFontDatabase::families();
    if (QFontDatabase::addApplicationFont(trueType) < 0)
        qCWarning(lcApp, "the icon font %s could not be added", qUtf8Printable(trueType));
}
} // namespace

TuvoApp::TuvoApp(QObject *parent) : QObject(parent)
{
}

TuvoApp::~TuvoApp() = default;

bool TuvoApp::start()
{
    // The program has done so before its application object; tools that start the window have not. It
    // sets the environment, so it comes before the warm-ups' threads (and the libraries they load, which
    // read it) run.
    mergeMovingContentWithWindow();
    // The bus connects while the library opens and the fonts load; the media commands register on it as
    // the stores are made.
    m_busWarmup = Warmup::sessionBus();
    const QString storePath = DataPaths::storeFile();
    if (!takeLibrary(storePath))
        return false;
    QString error;
    m_context = ModelContext::open(storePath, &error);
    if (!m_context) {
        m_startFailure = tr("Opening the library failed: %1").arg(error);
        qCCritical(lcApp, "opening the library failed: %s", qUtf8Printable(error));
        return false;
    }
    // After the store, whose database driver is a library loaded as it opens: the dynamic loader takes
    // one library at a time, and the GL driver's (which brings LLVM with it) holds it for tens of
    // milliseconds.
    m_glWarmup = Warmup::glDriver();

    QGuiApplication::setPalette(lightPalette());
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    // Text drawn from the font's own hinted glyphs, as the rest of the desktop draws it, and not from
    // distance fields: those are shaded at every pixel of every glyph in every frame, a sixth of a
    // frame's work for a software rasteriser, where a glyph is otherwise copied in.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    preferTrueTypeIcons();

    Network::shared();

    m_player = std::make_unique<AudioPlayerStore>();
    m_store = std::make_unique<AppStore>(m_player.get());
    AppStore::setShared(m_store.get());
    m_downloads = std::make_unique<DownloadStore>(m_context.get());
    m_transcribes = std::make_unique<TranscribeStore>(m_downloads.get(), m_store.get());
    m_updater = std::make_unique<UpdateChecker>();

    // The QML module is built into the core library, so an installed program needs no folder of it.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow *window = createWindow(QStringLiteral("qrc:/Tuvo/Views/Shell/Main.qml"),
        {
            { QStringLiteral("store"), QVariant::fromValue(m_store.get()) },
            { QStringLiteral("modelContext"), QVariant::fromValue(m_context.get()) },
            { QStringLiteral("downloads"), QVariant::fromValue(m_downloads.get()) },
            { QStringLiteral("transcribes"), QVariant::fromValue(m_transcribes.get()) },
            { QStringLiteral("taskCenter"), QVariant::fromValue(&TaskCenter::shared()) },
            { QStringLiteral("updater"), QVariant::fromValue(m_updater.get()) },
        });
    if (!window)
        return false;
    // The check reads the whole file (seconds for a large library): it waits for the first frame, so
    // it takes no processor time from the window's start on a machine with few cores.
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { m_context->checkIntegrityInBackground(); },
        Qt::SingleShotConnection);
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible)
            onWindowAppeared();
    });
    connect(m_store->mediaCommands(), &MediaCommandsService::raiseRequested, window, [window] {
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->setVisible(true);
        window->raise();
        window->requestActivate();
    });
    window->installEventFilter(this);
    window->show();
    return true;
}

bool TuvoApp::takeLibrary(const QString &storePath)
{
    m_lock = std::make_unique<LibraryLock>(storePath);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (m_lock->tryLock()) {
        case LibraryLock::State::Held:
            return true;
        case LibraryLock::State::Unavailable:
            // A folder that cannot be written: opening the store says so.
            return true;
        case LibraryLock::State::HeldByOther:
            break;
        }
        // The copy that runs may still be starting: it names itself and takes its bus name within moments.
        // A copy that ends meanwhile lets go of the library, which this start then takes over.
        const qint64 holder = m_lock->holder();
        if (holder > 0) {
            m_busWarmup.wait();
            if (MediaCommandsService::raiseCopy(holder)) {
                m_handedOver = true;
                qCInfo(
                    lcApp, "Tuvo already runs on this library (process %lld): its window comes to the front", holder);
                return false;
            }
        }
        if (waited.elapsed() >= kHandOverWaitMs) {
            m_startFailure = tr("Tuvo already runs on this library (process %1), and its window could not be "
                                "brought to the front.")
                                 .arg(holder);
            qCCritical(lcApp, "%s", qUtf8Printable(m_startFailure));
            return false;
        }
        QThread::msleep(kHandOverPollMs);
    }
}

bool TuvoApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && watched == window() && holdCloseForKeyring(window())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TuvoApp::holdCloseForKeyring(QQuickWindow *window)
{
    if (m_closing)
        return false;
    m_store->flushSettingsEdits();
    if (!m_store->settingsKeyWritesPending())
        return false;
    // The keyring answers later: ending now would lose a key typed just before closing. The window
    // goes at once and the program ends once the keyring has answered.
    m_closing = true;
    window->hide();
    connect(m_store.get(), &AppStore::settingsKeysSettled, this, &QCoreApplication::quit);
    QTimer::singleShot(kKeyringWaitMs, this, &QCoreApplication::quit);
    return true;
}

QQuickWindow *TuvoApp::showStartFailure()
{
    m_engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
    return createWindow(
        QStringLiteral("qrc:/Tuvo/Views/Shell/StartFailure.qml"), { { QStringLiteral("reason"), m_startFailure } });
}

QQuickWindow *TuvoApp::createWindow(const QString &url, const QVariantMap &properties)
{
    // The views load on the engine's own thread while the GL question is still being answered; only
    // making the window needs the answer.
    QQmlComponent component(&m_engine, QUrl(url));
    m_glWarmup.wait();
    std::unique_ptr<QObject> root(component.beginCreate(m_engine.rootContext()));
    if (root) {
        component.setInitialProperties(root.get(), properties);
        // A window's content is given the window's size only as the window is shown. Given it before
        // the views complete, what they work out then (the backdrop's picture, on a thread while the
        // rest completes; the lists' first rows) is for the real size, and is not worked out again for
        // it in the first frame.
        if (auto *window = qobject_cast<QQuickWindow *>(root.get())) {
            window->contentItem()->setSize(window->size());
            drawWithoutDepth(window);
        }
        component.completeCreate();
    }
    for (const QQmlError &problem : component.errors())
        qCCritical(lcApp, "%s", qUtf8Printable(problem.toString()));
    if (!qobject_cast<QQuickWindow *>(root.get()))
        return nullptr;
    m_window.reset(static_cast<QQuickWindow *>(root.release()));
    return m_window.get();
}

QQuickWindow *TuvoApp::window() const
{
    return m_window.get();
}

void TuvoApp::onWindowAppeared()
{
    m_store->attach(m_context.get());
    QTimer::singleShot(kUpdateCheckDelayMs, m_updater.get(), &UpdateChecker::checkIfDue);
}
