#include "Platform/Network.h"
#include "QmlFixture.h"
#include "Stores/TaskCenter.h"
#include "TempDataDirs.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>
#include <memory>

// Runs every tests/qml/tst_*.qml against the real Tuvo module, with temporary XDG folders and the
// program's fonts. Each test file's engine gets a fresh QmlFixture as `Fixture` of `import TuvoTest`.
class Setup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QGuiApplication::setAttribute(Qt::AA_Use96Dpi, true);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(13);
        QGuiApplication::setFont(font);
        QmlFixture::registerType([this] { return m_fixture.get(); });
        // The shared session keeps its disk cache in the folders of the moment it is first used: here the
        // program-wide ones, not those of a test file's fixture, which go with it.
        Network::shared();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        m_fixture.reset(); // first: its temporary folders go before the next one's take their place
        m_fixture = std::make_unique<QmlFixture>();
        // One running task in the task list QML reaches as the TaskCenter singleton, for the pill's test
        // against it.
        if (TaskCenter::shared().items().isEmpty()) {
            TaskItem task;
            task.title = QStringLiteral("Transcribing");
            task.status = TaskItem::Status::Running;
            task.episodeID = QStringLiteral("show_1_ep_1");
            TaskCenter::shared().add(task);
        }
    }
    void cleanupTestCase() { m_fixture.reset(); }

private:
    TempDataDirs m_dirs;
    std::unique_ptr<QmlFixture> m_fixture;
};

QUICK_TEST_MAIN_WITH_SETUP(tuvo_qml, Setup)

#include "tst_qml.moc"
