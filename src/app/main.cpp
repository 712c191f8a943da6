#include "app/TuvoApp.h"

#include <QGuiApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tuvo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Ties the window to the installed desktop entry, so launchers and docks show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TUVO_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" TUVO_APP_ID ".svg")));

    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    return app.exec();
}
