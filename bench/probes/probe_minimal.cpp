// The yardstick of bench_startup: a minimal Qt Quick window of Tuvo's size with one line of text.
#include "StartupProbe.h"

#include <QQmlApplicationEngine>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1440; height: 920; color: \"#f6f3ee\"\n"
                    "Text { anchors.centerIn: parent; text: \"Listen Now\" } }");
    return StartupProbe::run(app, qobject_cast<QQuickWindow *>(engine.rootObjects().value(0)));
}
