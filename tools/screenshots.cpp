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
#include "WindowAtRest.h"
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

void moveMouse(QQuickWindow *window, const QPointF &at)
{
    QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &move);
}

// How long a step may take to come ready on a slow or loaded machine before the run fails.
constexpr qint64 kStepLimitMs = 120'000;
constexpr int kPollMs = 50;

// Takes the tour's steps one after another, each as soon as what it needs holds: its condition before
// it runs, then the window at rest with the page's own conditions, and then its picture. A step that
// does not come ready within the limit ends the run, naming the shot and what it waited for.
class Tour : public QObject
{
public:
    // `act` does what the pointer or the site does before a step runs.
    Tour(QQuickWindow *window, QObject *content, const QString &out, QList<PageLibrary::Page> steps,
        QHash<QString, int> heights, std::function<void(const PageLibrary::Page &)> act)
        : m_window(window),
          m_content(content),
          m_out(out),
          m_steps(std::move(steps)),
          m_heights(std::move(heights)),
          m_act(std::move(act)),
          m_normal(window->size())
    {
        connect(&m_poll, &QTimer::timeout, this, &Tour::poll);
    }

    // Calls `done` once every picture is taken (true) or at the first failure (false).
    void start(std::function<void(bool)> done)
    {
        m_done = std::move(done);
        begin();
        m_poll.start(kPollMs);
    }

private:
    const PageLibrary::Page &step() const { return m_steps[m_next]; }
    QSize size() const
    {
        if (step().window.isValid())
            return step().window;
        return m_heights.contains(step().name) ? QSize(m_normal.width(), m_heights.value(step().name)) : m_normal;
    }

    void begin()
    {
        m_ran = false;
        m_waited.start();
        m_window->resize(size());
    }

    bool holds(const QString &condition) const
    {
        QQmlExpression check(qmlContext(m_content), m_content, condition);
        const QVariant value = check.evaluate();
        return !check.hasError() && value.toBool();
    }

    void run()
    {
        m_act(step());
        QQmlExpression run(qmlContext(m_content), m_content, step().expression);
        run.evaluate();
        if (run.hasError())
            qWarning("QML %s", qUtf8Printable(run.error().toString()));
        m_ran = true;
    }

    void poll()
    {
        if (!m_ran && (step().ready.isEmpty() || holds(step().ready)))
            return run(); // what it shows is looked at from the next turn on
        const std::optional<QString> missing = m_ran
            ? WindowAtRest::stillWaitingFor(m_window, m_content, size(), step().shown)
            : std::optional<QString>(step().ready);
        if (missing) {
            if (m_waited.hasExpired(kStepLimitMs))
                fail(QStringLiteral("was not ready after %1 s: still waiting for %2")
                         .arg(kStepLimitMs / 1000)
                         .arg(*missing));
            return;
        }
        if (!step().name.isEmpty()
            && !m_window->grabWindow().save(QDir(m_out).filePath(step().name + QStringLiteral(".png"))))
            return fail(QStringLiteral("could not be saved"));
        if (++m_next == m_steps.size())
            return finish(true);
        begin();
    }

    void fail(const QString &why)
    {
        QString shot = step().name;
        for (qsizetype i = m_next; shot.isEmpty() && i < m_steps.size(); ++i)
            shot = m_steps[i].name;
        std::fprintf(stderr, "screenshots: the shot \"%s\" %s\n", qUtf8Printable(shot), qUtf8Printable(why));
        finish(false);
    }

    void finish(bool ok)
    {
        m_poll.stop();
        m_done(ok);
    }

    QQuickWindow *m_window;
    QObject *m_content;
    QString m_out;
    QList<PageLibrary::Page> m_steps;
    QHash<QString, int> m_heights;
    std::function<void(const PageLibrary::Page &)> m_act;
    QSize m_normal;
    qsizetype m_next = 0;
    bool m_ran = false;
    QTimer m_poll;
    QElapsedTimer m_waited;
    std::function<void(bool)> m_done;
};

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

    // The discovery pages and the home page are shot taller, so one picture holds their sections.
    QHash<QString, int> heights
        = { { QStringLiteral("listen-now"), 1540 }, { QStringLiteral("listen-now-first-show"), 1540 },
              { QStringLiteral("browse"), 2480 }, { QStringLiteral("search"), 1640 } };
    auto queuePopover = [&] {
        const QList<QObject *> docks = WindowAtRest::objectsNamed(window->contentItem(), "playerDock");
        return docks.isEmpty() ? nullptr : docks.first()->property("queuePopover").value<QObject *>();
    };
    auto act = [&](const PageLibrary::Page &page) {
        const QString &step = page.name;
        // The pointer rests over the seek bar, 42% along, for its tooltip.
        if (step == QStringLiteral("dock"))
            for (QObject *object : WindowAtRest::objectsNamed(window->contentItem(), "scrubber"))
                if (auto *bar = qobject_cast<QQuickItem *>(object); bar && bar->isVisible())
                    moveMouse(window, bar->mapToScene(QPointF(bar->width() * 0.42, bar->height() / 2)));
        if (step == QStringLiteral("queue"))
            moveMouse(window, QPointF(5, 5));
        if (step == QStringLiteral("listen-now-first-show"))
            QMetaObject::invokeMethod(queuePopover(), "close");
        // The site offers an update only from its page on, so the pages before are shot without the chip.
        library.prepare(page);
    };
    Tour tour(window, content, out, library.pages(), heights, act);
    tour.start([&](bool ok) {
        if (qmlProblems > 0)
            std::fprintf(stderr, "screenshots: %d QML warning(s) or error(s) while visiting the pages\n", qmlProblems);
        const QStringList missing = translated ? missingFromTable(recorder, *language) : QStringList();
        for (const QString &text : missing)
            std::fprintf(stderr, "screenshots: not in the %s table: %s\n", qUtf8Printable(arguments.at(1)),
                qUtf8Printable(text));
        app.exit(ok && qmlProblems == 0 && missing.isEmpty() ? 0 : 1);
    });
    return app.exec();
}
