// Tuvo as its own executable starts it, for bench_startup. With "--idle" it counts the frames of 10 s
// after the first feed refresh pass and its toasts have gone.
#include "StartupProbe.h"
#include "Stores/AppStore.h"
#include "app/TuvoApp.h"

int main(int argc, char **argv)
{
    constexpr int kToastsGoneMs = 3500;
    QGuiApplication app(argc, argv);
    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    std::function<void(std::function<void()>)> settled;
    if (app.arguments().contains(QStringLiteral("--idle")))
        settled = [&](std::function<void()> then) {
            QObject::connect(AppStore::create(nullptr, nullptr), &AppStore::refreshPassFinished, &app,
                [then] { QTimer::singleShot(kToastsGoneMs, then); });
        };
    return StartupProbe::run(app, tuvo.window(), settled);
}
