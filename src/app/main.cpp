#include "app/TuvoApp.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tuvo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tuvo"));

    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    return app.exec();
}
