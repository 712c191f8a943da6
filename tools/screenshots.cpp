// Seeds a small library into the store of the current XDG folders, starts the real window and saves one
// PNG of every page into the folder given as the only argument. Run it through scripts/screenshots,
// which gives it throwaway folders and a virtual display. Any QML warning or error printed on the way
// (a binding loop, an undefined property, a failed load, a type error) makes it exit with 1, so a page
// that breaks at run time fails CI.
//
// `--language zh-Hans` (an appLanguage setting) shoots the pages in that language and fails when a text
// Tuvo looked up on the way has no row in its table.

#include "PageLibrary.h"
#include "Text/L10n.h"
#include "app/TuvoApp.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QMutex>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

// QML reports its problems as warnings: through the qml and js categories (console output, some engine
// messages), or in the default category with the .qml or .js file as the message's location or start.
bool isQmlProblem(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QLatin1StringView category(context.category ? context.category : "");
    if (category == QLatin1StringView("qml") || category == QLatin1StringView("js")
        || category.startsWith(QLatin1StringView("qt.qml")))
        return true;
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    if (file.endsWith(QLatin1StringView(".qml")) || file.endsWith(QLatin1StringView(".js")))
        return true;
    static const QRegularExpression qmlLocation(QStringLiteral("^(qrc|file):\\S+\\.(qml|js)(:\\d+)"));
    return qmlLocation.match(message).hasMatch() || message.startsWith(QLatin1StringView("QQml"))
        || message.startsWith(QLatin1StringView("QML "));
}

// Asked before the program's own translator, it notes every text looked up and leaves the answer to it.
class LookupRecorder : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    // Worker threads look up their error texts too.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        const QMutexLocker lock(&mutex);
        looked.insert({ QString::fromUtf8(context), QString::fromUtf8(sourceText) });
        return {};
    }
    mutable QMutex mutex;
    mutable QSet<std::pair<QString, QString>> looked;
};

// The texts Tuvo looked up that the language's table lacks. Tuvo's contexts are its QML files and its
// C++ classes; Qt's own are its classes (Q and a capital) and the QML files of its modules.
QStringList missingFromTable(const LookupRecorder &recorder, AppLanguage::Value language)
{
    QSet<QString> tuvoFiles;
    QSet<QString> otherFiles;
    for (QDirIterator it(QStringLiteral(":/"), QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(QLatin1StringView(".qml")))
            (path.startsWith(QLatin1StringView(":/Tuvo/")) ? tuvoFiles : otherFiles).insert(it.fileInfo().baseName());
    }
    static const QRegularExpression qtClass(QStringLiteral("^Q[A-Z]"));
    const L10n::Table table = L10n::tables().value(AppLanguage::lookupCode(language));
    QStringList missing;
    const QMutexLocker lock(&recorder.mutex);
    for (const auto &[context, text] : recorder.looked) {
        const bool tuvo
            = tuvoFiles.contains(context) || (!otherFiles.contains(context) && !qtClass.match(context).hasMatch());
        if (tuvo && !table.contains(text))
            missing.append(QStringLiteral("%1: \"%2\"").arg(context, text));
    }
    missing.sort();
    return missing;
}

int qmlProblems = 0;
QtMessageHandler printMessage = nullptr;

void countQmlProblems(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (isQmlProblem(type, context, message))
        ++qmlProblems;
    printMessage(type, context, message);
}

QQuickItem *findItem(QQuickItem *root, const char *name)
{
    if (root->objectName() == QLatin1StringView(name))
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

void moveMouse(QQuickWindow *window, const QPointF &at)
{
    QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &move);
}

// The pointer rests over `item`, a fraction of its width from its left end, halfway down.
void hoverOver(QQuickItem *item, double fraction)
{
    if (!item)
        return;
    moveMouse(item->window(), item->mapToScene(QPointF(item->width() * fraction, item->height() / 2)));
}

} // namespace

int main(int argc, char *argv[])
{
    printMessage = qInstallMessageHandler(countQmlProblems);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tuvo"));
    QGuiApplication::setApplicationName(QStringLiteral("Tuvo"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool translated = arguments.size() == 3 && arguments.first() == QLatin1StringView("--language");
    const std::optional<AppLanguage::Value> language
        = translated ? AppLanguage::fromRawValue(arguments.at(1)) : std::optional(AppLanguage::En);
    if ((arguments.size() != 1 && !translated) || !language) {
        std::fprintf(stderr, "usage: screenshots [--language <appLanguage>] <output folder>\n");
        return 2;
    }
    const QString out = arguments.last();
    QDir().mkpath(out);
    PageLibrary library;
    if (!library.seed(translated ? arguments.at(1) : QString()))
        return 1;

    TuvoApp tuvo;
    if (!tuvo.start())
        return 1;
    library.addBackgroundTask();
    LookupRecorder recorder;
    if (translated)
        QCoreApplication::installTranslator(&recorder);

    QQuickWindow *window = tuvo.window();
    QObject *content = window->property("content").value<QObject *>();

    auto run = [&](const QString &expression) {
        QQmlExpression step(qmlContext(content), content, expression);
        step.evaluate();
        if (step.hasError())
            qWarning("QML %s", qUtf8Printable(step.error().toString()));
    };
    // The discovery pages and the home page are shot taller, so one picture holds their sections.
    const QHash<QString, int> tall
        = { { QStringLiteral("listen-now"), 1540 }, { QStringLiteral("listen-now-first-show"), 1540 },
              { QStringLiteral("browse"), 2480 }, { QStringLiteral("search"), 1640 } };
    const QSize normalSize = window->size();
    auto shoot = [&](const QString &name) {
        const bool saved = window->grabWindow().save(QDir(out).filePath(name + QStringLiteral(".png")));
        window->resize(normalSize);
        return saved;
    };

    QList<std::pair<QString, QString>> steps;
    QStringList ready;
    for (const PageLibrary::Page &page : library.pages()) {
        steps.append({ page.expression, page.name });
        ready.append(page.ready);
    }
    auto isReady = [&](const QString &condition) {
        QQmlExpression check(qmlContext(content), content, condition);
        return check.evaluate().toBool();
    };

    int next = 0;
    int failures = 0;
    std::function<void()> step = [&] {
        if (next > 0 && !steps[next - 1].second.isEmpty() && !shoot(steps[next - 1].second))
            ++failures;
        if (next == steps.size()) {
            if (qmlProblems > 0)
                std::fprintf(
                    stderr, "screenshots: %d QML warning(s) or error(s) while visiting the pages\n", qmlProblems);
            const QStringList missing = translated ? missingFromTable(recorder, *language) : QStringList();
            for (const QString &text : missing)
                std::fprintf(stderr, "screenshots: not in the %s table: %s\n", qUtf8Printable(arguments.at(1)),
                    qUtf8Printable(text));
            app.exit(failures == 0 && qmlProblems == 0 && missing.isEmpty() ? 0 : 1);
            return;
        }
        if (steps[next].second == QStringLiteral("update-offer"))
            library.offerUpdate();
        if (tall.contains(steps[next].second))
            window->resize(normalSize.width(), tall.value(steps[next].second));
        if (!ready[next].isEmpty() && !QTest::qWaitFor([&] { return isReady(ready[next]); }, 30'000))
            std::fprintf(stderr, "screenshots: still waiting for %s\n", qUtf8Printable(ready[next]));
        run(steps[next++].first);
        if (steps[next - 1].second == QStringLiteral("dock"))
            QTimer::singleShot(1000, [&] { hoverOver(findItem(window->contentItem(), "scrubber"), 0.42); });
        if (steps[next - 1].second == QStringLiteral("queue"))
            moveMouse(window, QPointF(5, 5));
        if (steps[next - 1].second == QStringLiteral("listen-now-first-show")) {
            QQuickItem *dock = findItem(window->contentItem(), "playerDock");
            QMetaObject::invokeMethod(dock->property("queuePopover").value<QObject *>(), "close");
        }
        // The on-device transcription is shot once a few of its lines have streamed in.
        if (steps[next - 1].second == QStringLiteral("episode-transcribing")) {
            auto *poll = new QTimer(&app);
            QElapsedTimer waited;
            waited.start();
            QObject::connect(poll, &QTimer::timeout, poll, [&, poll, waited] {
                QQuickItem *list = findItem(window->contentItem(), "transcriptList");
                if ((list && list->property("count").toInt() >= 4) || waited.hasExpired(30'000)) {
                    poll->deleteLater();
                    step();
                }
            });
            // Not before the page before it has faded out with its own list.
            QTimer::singleShot(1500, poll, [poll] { poll->start(100); });
            return;
        }
        QTimer::singleShot(1500, step);
    };
    QTimer::singleShot(4000, step);
    return app.exec();
}
