// The search page over the large library (200 shows, 40,000 episodes, 2,000,000 transcript lines), in the
// real window. Run under a display (xvfb-run -a -s "-screen 0 1440x920x24").
//
// - SearchPage/<word>: from the moment the search destination is asked for to the first frame drawn
//   after it, with the page's sections filled (the page is built afresh, so its first text is searched
//   at once); for a word of about one line in 250, for one in a thousand lines, and for one that is in
//   none (the page's own cost).
// - LibrarySearch/<word>: the same matching without a window: every list of the page filled once.
// - MinimalFrame: a minimal Qt Quick window, from a change of its text to the frame that shows it, as
//   the yardstick measured in the same run.
#include "BenchLibrary.h"
#include "BenchWindow.h"
#include "Screens/Discovery/LibrarySearch.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "app/HeapSetup.h"
#include "app/TuvoApp.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

using BenchWindow::waitForFrame;

// A word of the library's vocabulary: the first of the first line.
QString commonWord()
{
    auto ctx = ModelContext::open(BenchLibrary::path());
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("tuvo-store-1")));
    query.exec(QStringLiteral("SELECT text FROM TranscriptLineModel ORDER BY pk LIMIT 1"));
    return query.next() ? query.value(0).toString().section(u' ', 0, 0) : QStringLiteral("the");
}

void BM_SearchPage(benchmark::State &state, TuvoApp *tuvo, const QString &word)
{
    QQuickWindow *window = tuvo->window();
    AppStore *store = AppStore::create(nullptr, nullptr);
    int total = -1;
    for (auto _ : state) {
        state.PauseTiming();
        store->goTo(AppView::library());
        waitForFrame(window);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        store->goTo(AppView::search(word));
        waitForFrame(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        QObject *content = window->property("content").value<QObject *>();
        QObject *page = content->property("page").value<QObject *>();
        if (auto *search = page ? page->findChild<LibrarySearch *>() : nullptr)
            total = search->total();
    }
    state.counters["local_results"] = total;
}

void BM_LibrarySearch(benchmark::State &state, const QString &word)
{
    auto ctx = ModelContext::open(BenchLibrary::path());
    int total = 0;
    for (auto _ : state) {
        LibrarySearch search;
        search.setContext(ctx.get());
        search.setQuery(word);
        total = search.total();
    }
    state.counters["local_results"] = total;
}

void BM_MinimalFrame(benchmark::State &state)
{
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1440; height: 920; color: \"#f6f3ee\"\n"
                    "property alias label: label.text\nText { id: label; anchors.centerIn: parent } }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    waitForFrame(window);
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        window->setProperty("label", QString::number(++n));
        waitForFrame(window);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the program sets its heap up.
    setUpHeap();
    // The program opens its store in the data folder: the large library is linked in there.
    const BenchWindow::Folders folders;
    QGuiApplication app(argc, argv);
    folders.linkLargeLibrary();
    const QString common = commonWord();
    const QString rare = QString::fromLatin1(BenchLibrary::kRareWord);

    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    waitForFrame(tuvo.window());

    benchmark::RegisterBenchmark("MinimalFrame", BM_MinimalFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
    // "none" finds nothing: the page's own cost, without result rows.
    for (const auto &[label, word] :
        { std::pair { "common", common }, std::pair { "rare", rare }, std::pair { "none", QStringLiteral("zqxjv") } }) {
        benchmark::RegisterBenchmark((std::string("SearchPage/") + label).c_str(), BM_SearchPage, &tuvo, word)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("LibrarySearch/") + label).c_str(), BM_LibrarySearch, word)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
