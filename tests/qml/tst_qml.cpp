#include "Stores/TaskCenter.h"
#include "TempDataDirs.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQuickTest>

// Runs every tests/qml/tst_*.qml against the real Tuvo module, with temporary XDG folders and the
// program's fonts.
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
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        // One running task in the real task list, for the pill's test against it.
        if (TaskCenter::shared().items().isEmpty()) {
            TaskItem task;
            task.title = QStringLiteral("Transcribing");
            task.status = TaskItem::Status::Running;
            task.episodeID = QStringLiteral("show_1_ep_1");
            TaskCenter::shared().add(task);
        }
    }

private:
    TempDataDirs m_dirs;
};

QUICK_TEST_MAIN_WITH_SETUP(tuvo_qml, Setup)

#include "tst_qml.moc"
