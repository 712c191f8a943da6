#include "app/HeapSetup.h"
#include "Drawing/MovingContent.h"
#include "app/TuvoApp.h"

#include <QGuiApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    setUpHeap();
    // Before the application object, whose platform plugin starts threads that may read the environment.
    mergeMovingContentWithWindow();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tuvo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Ties the window to the installed desktop entry, so launchers and docks show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TUVO_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" TUVO_APP_ID ".svg")));

    TuvoApp tuvo;
    if (!tuvo.start()) {
        if (tuvo.handedOver())
            return 0;
        // The reason is on standard error; started from the desktop, a user sees it only in a window.
        const QString platform = QGuiApplication::platformName();
        if (platform != u"offscreen" && platform != u"minimal" && tuvo.showStartFailure())
            app.exec();
        return 1;
    }
    return app.exec();
}
