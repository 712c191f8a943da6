#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tuvo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tuvo"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
    engine.load(QUrl(QStringLiteral("qrc:/Tuvo/Views/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
