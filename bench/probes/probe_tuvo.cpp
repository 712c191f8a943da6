// Tuvo as its own executable starts it, for bench_startup. With "--idle" it counts the frames of 10 s
// after the first feed refresh pass and its toasts have gone.
#include "../support/FirstRefreshPass.h"
#include "StartupProbe.h"
#include "app/HeapSetup.h"
#include "app/TuvoApp.h"

int main(int argc, char **argv)
{
    setUpHeap();
    QGuiApplication app(argc, argv);
    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    std::function<void(std::function<void()>)> settled;
    if (app.arguments().contains(QStringLiteral("--idle")))
        settled = [&](std::function<void()> then) { afterFirstRefreshPass(&app, then); };
    return StartupProbe::run(app, tuvo.window(), settled);
}
