/*
 * Loads the player dock from the program's QML module into a bare window. The constructor first
 * builds a ViewEnvironment from the fixture's stores, then creates the dock with that environment
 * as an initial property and shows it. A QML error ends the test program with the component's
 * error text.
 */
#include "DockWindow.h"

#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/DownloadStore.h"
#include "Stores/TaskCenter.h"
#include "Stores/TranscribeStore.h"
#include "Updates/UpdateChecker.h"

#include <QQmlComponent>
#include <QQuickItem>

DockWindow::DockWindow(QmlFixture &fixture, int width)
{
    m_engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
    QQmlComponent envComponent(&m_engine);
    // The import resolves through the path added above, so that call has to come first.
    envComponent.setData("import Tuvo\nViewEnvironment {}", QUrl());
    m_env.reset(envComponent.createWithInitialProperties({
        { QStringLiteral("store"), QVariant::fromValue(fixture.store()) },
        { QStringLiteral("downloads"), QVariant::fromValue(fixture.downloads()) },
        { QStringLiteral("transcribes"), QVariant::fromValue(fixture.transcribes()) },
        { QStringLiteral("updater"), QVariant::fromValue(fixture.updater()) },
        { QStringLiteral("taskCenter"), QVariant::fromValue(fixture.taskCenter()) },
        { QStringLiteral("modelContext"), QVariant::fromValue(fixture.modelContext()) },
    }));
    if (!m_env)
        qFatal("%s", qPrintable(envComponent.errorString()));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(width, 200);
    QQmlComponent dockComponent(&m_engine, QUrl(QStringLiteral("qrc:/Tuvo/Views/Player/PlayerDockView.qml")));
    m_dock = qobject_cast<QQuickItem *>(
        dockComponent.createWithInitialProperties({ { QStringLiteral("env"), QVariant::fromValue(m_env.get()) } }));
    if (!m_dock)
        qFatal("%s", qPrintable(dockComponent.errorString()));
    // This sets only the visual parent, not the owner, so the destructor deletes the dock itself.
    m_dock->setParentItem(m_window->contentItem());
    m_dock->setWidth(width);
    m_window->show();
}

DockWindow::~DockWindow()
{
    // The dock was created with `m_env` and by `m_engine`, so it goes before both; members are
    // destroyed only after this body.
    delete m_dock;
    m_window.reset();
}

QObject *DockWindow::child(const char *name) const
{
    return m_dock->findChild<QObject *>(QLatin1StringView(name));
}
