// The real window read as a screen reader reads it: over AT-SPI, the desktop's accessibility bus, through
// tests/accessibility/atspi_tree.py. Every page of the screenshots' tour is walked, in the window size of
// its shot where that is not the normal one: what shows and acts is named, a checkable control says
// whether it is checked, the page's content texts are in the tree, Tab reaches every control (a list is
// one stop whose rows End and Home reach) and keeps it in view, an open popup holds the focus until
// Escape gives it back, and the Press action acts. Runs on the suite's session bus and virtual display.

#include "PageLibrary.h"
#include "TempDataDirs.h"
#include "WindowAtRest.h"
#include "WindowWalk.h"
#include "app/TuvoApp.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QTimer>

namespace {

// An element of the tree as atspi_tree.py gives it, with the item it stands for in this process (null once
// the item is gone: a view may drop rows while Tab walks it).
struct Element
{
    QAccessible::Id id = 0;
    QAccessible::Id parent = 0;
    QString role;
    QString name;
    QString description;
    QString text;
    QStringList states;
    QStringList actions;
    QPointer<QQuickItem> item;

    bool has(const char *state) const { return states.contains(QLatin1StringView(state)); }
    QString label() const { return QStringLiteral("%1 \"%2\"").arg(role, name); }
};

QAccessible::Id accessibleId(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? QAccessible::uniqueId(iface) : 0;
}

// What Tab must reach. A list's rows are alike, and End and Home change which row is current (a list that
// reuses its rows builds them anew on the way), so a control of a row counts as one of its list: reaching
// it in any row reaches it.
QString tabStopKey(QQuickItem *item)
{
    if (auto *list = item->property("listView").value<QQuickItem *>())
        return QStringLiteral("%1/%2/%3")
            .arg(quintptr(list))
            .arg(QString::fromLatin1(item->metaObject()->className()), item->objectName());
    return QString::number(accessibleId(item));
}

// Runs the reader while this process keeps answering its calls.
QByteArray readOver(const QStringList &args)
{
    QProcess reader;
    // A plain event loop, not a polling wait: every call of the reader is answered at once.
    QEventLoop loop;
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&reader, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    reader.start(QStringLiteral("/usr/bin/python3"),
        QStringList { QStringLiteral(TUVO_ATSPI_TREE), QString::number(QCoreApplication::applicationPid()) } + args);
    loop.exec();
    if (reader.state() != QProcess::NotRunning) {
        reader.kill();
        reader.waitForFinished();
    }
    const QByteArray errors = reader.readAllStandardError();
    if (reader.exitCode() != 0)
        qWarning("atspi_tree.py %s: %s", qUtf8Printable(args.join(u' ')), errors.constData());
    return reader.readAllStandardOutput();
}

QList<Element> readTree()
{
    QList<Element> elements;
    const QByteArray raw = readOver({ QStringLiteral("tree") });
    const QJsonArray nodes = QJsonDocument::fromJson(raw).array();
    for (const QJsonValue &value : nodes) {
        const QJsonObject node = value.toObject();
        Element e;
        e.id = QAccessible::Id(node[u"id"].toDouble());
        e.parent = QAccessible::Id(node[u"parent"].toDouble());
        e.role = node[u"role"].toString();
        e.name = node[u"name"].toString();
        e.description = node[u"description"].toString();
        e.text = node[u"text"].toString();
        for (const QJsonValue &s : node[u"states"].toArray())
            e.states.append(s.toString());
        for (const QJsonValue &a : node[u"actions"].toArray())
            e.actions.append(a.toString());
        if (QAccessibleInterface *iface = QAccessible::accessibleInterface(e.id))
            e.item = qobject_cast<QQuickItem *>(iface->object());
        elements.append(e);
    }
    return elements;
}

bool isPopup(const QQuickItem *item)
{
    return QLatin1StringView(item->metaObject()->className()) == QLatin1StringView("QQuickPopupItem");
}

// The popup (a menu, a popover, an alert) open in the window, if any.
QQuickItem *openPopup(QQuickItem *root)
{
    if (isPopup(root) && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = openPopup(child))
            return found;
    return nullptr;
}

// A control the user acts on that Tab does not stop at: a row of a list other than the current one.
bool isListRowControl(QQuickItem *item)
{
    // A concept of the map or the timeline is one too: only the current one takes Tab.
    return item->property("listView").value<QQuickItem *>() != nullptr
        || item->property("group").value<QQuickItem *>() != nullptr;
}

} // namespace

using WindowWalk::inside;
using WindowWalk::outOfSight;

class TestAccessibility : public QObject
{
    Q_OBJECT

    PageLibrary m_library;
    std::unique_ptr<TuvoApp> m_app;
    QQuickWindow *m_window = nullptr;
    QObject *m_content = nullptr;
    QSize m_normalSize;

    QVariant evaluate(const QString &expression) { return WindowWalk::evaluate(m_content, expression); }
    void run(const QString &expression)
    {
        QQmlExpression step(qmlContext(m_content), m_content, expression);
        step.evaluate();
        QVERIFY2(!step.hasError(), qPrintable(step.error().toString()));
    }
    QQuickItem *page() const { return m_content->property("page").value<QQuickItem *>(); }

    // The page the current row of walk() ends on.
    PageLibrary::Page currentPage() const
    {
        const QList<PageLibrary::Page> pages = m_library.pages();
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        const auto page = std::find_if(pages.cbegin(), pages.cend(), [&](const auto &p) { return p.name == name; });
        return page == pages.cend() ? PageLibrary::Page() : *page;
    }

    // What lasts a while (a toast stays three seconds) can be gone before a loaded machine has read the
    // page: the page's own step then runs again, and the page is read once it shows what it must again.
    void arrangeAgainIfGone(const PageLibrary::Page &page, const QSize &window)
    {
        const QSize size = window.isValid() ? window : m_normalSize;
        if (page.shown.isEmpty() || !WindowAtRest::stillWaitingFor(m_window, m_content, size, page.shown))
            return;
        run(page.expression);
        std::optional<QString> waiting;
        QTRY_VERIFY2_WITH_TIMEOUT(!(waiting = WindowAtRest::stillWaitingFor(m_window, m_content, size, page.shown)),
            qPrintable(QStringLiteral("arranged again, still waiting for ") + waiting.value_or(QString())), 30'000);
    }
    // Made once the player first holds an episode.
    QQuickItem *dock() const { return m_window->findChild<QQuickItem *>(QStringLiteral("playerDock")); }

    // Tabs through the window once around, from where focus is, and gives the keys of what took focus. A
    // list met on the way is walked to its end and back with End and Home.
    QSet<QString> tabAround(QStringList &faults, QQuickItem *popup)
    {
        QSet<QString> reached;
        QSet<QQuickItem *> listsWalked;
        QQuickItem *first = nullptr;
        for (int press = 0; press < 400; ++press) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            if (!focused || focused == first)
                break;
            if (!first)
                first = focused;
            if (popup && !inside(focused, popup)) {
                faults.append(
                    QStringLiteral("Tab leaves the open popup for \"%1\"").arg(focused->property("text").toString()));
                break;
            }
            reached.insert(tabStopKey(focused));
            if (const QString where = outOfSight(focused, dock()); !where.isEmpty())
                faults.append(QStringLiteral("Tab focuses \"%1\" %2").arg(focused->property("text").toString(), where));
            auto *list = focused->property("listView").value<QQuickItem *>();
            if (!list || listsWalked.contains(list))
                continue;
            listsWalked.insert(list);
            QTest::keyClick(m_window, Qt::Key_End);
            const int last = list->property("count").toInt() - 1;
            QQuickItem *end = m_window->activeFocusItem();
            if (list->property("currentIndex").toInt() != last || !end || !inside(end, list))
                faults.append(QStringLiteral("End does not reach the last row of %1").arg(list->objectName()));
            else if (const QString where = outOfSight(end, dock()); !where.isEmpty())
                faults.append(QStringLiteral("the last row of %1 is %2").arg(list->objectName(), where));
            if (end)
                reached.insert(tabStopKey(end));
            QTest::keyClick(m_window, Qt::Key_Home);
            if (m_window->activeFocusItem() != focused && list->property("currentIndex").toInt() != 0)
                faults.append(QStringLiteral("Home does not bring %1 back to its first row").arg(list->objectName()));
        }
        return reached;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(
            qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run through scripts/test: it needs a session bus");
        QVERIFY(m_library.seed());
        m_app = std::make_unique<TuvoApp>();
        QVERIFY(m_app->start());
        m_library.addBackgroundTask();
        m_window = m_app->window();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_content = m_window->property("content").value<QObject *>();
        m_normalSize = m_window->size();
    }

    void walk_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QSize>("window");
        // What each page must let a screen reader read (the tree must hold each, in a name, description
        // or text), beyond its controls.
        const QHash<QString, QStringList> content = {
            { QStringLiteral("listen-now"), { m_library.showTitle(0) } },
            { QStringLiteral("library"), { m_library.showTitle(1) } },
            { QStringLiteral("show"), { m_library.episodeTitle(0, 19), QStringLiteral("Transcript") } },
            { QStringLiteral("episode-analysed"),
                { QStringLiteral("A conversation about attention as a choice of what to ignore"),
                    QStringLiteral("Elapsed "), QStringLiteral("Length ") } },
            { QStringLiteral("episode-ask"), { QStringLiteral("Keep a dated notebook of mistakes") } },
            { QStringLiteral("update-offer"), { QStringLiteral("Subscribed to Slow Craft") } },
        };
        QStringList steps;
        for (const PageLibrary::Page &step : m_library.pages()) {
            if (!step.ready.isEmpty())
                steps.append(QStringLiteral("ready:") + step.ready);
            steps.append(step.expression);
            if (step.name.isEmpty())
                continue;
            QTest::newRow(qPrintable(step.name)) << steps << content.value(step.name) << step.window;
            steps.clear();
        }
    }

    void walk()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, texts);
        QFETCH(QSize, window);
        QElapsedTimer clock;
        clock.start();
        m_window->resize(window.isValid() ? window : m_normalSize);
        const PageLibrary::Page shownPage = currentPage();
        m_library.prepare(shownPage);
        for (const QString &step : steps) {
            if (step.startsWith(u"ready:")) {
                QTRY_VERIFY_WITH_TIMEOUT(evaluate(step.mid(6)).toBool(), 30'000);
                continue;
            }
            run(step);
        }
        auto *stack = m_window->findChild<QQuickItem *>(QStringLiteral("pageStack"));
        QTRY_VERIFY_WITH_TIMEOUT(!stack->property("busy").toBool(), 20'000);
        if (!evaluate(QStringLiteral("store.player.currentEpisodeID")).toString().isEmpty())
            QTRY_VERIFY2(dock() && dock()->isVisible(), "the player holds an episode but its dock is not shown");

        // The page is read once what it must show has arrived (an answer comes from the provider).
        QList<Element> tree;
        QStringList missing;
        QDeadlineTimer patience(30'000);
        for (;;) {
            tree = readTree();
            missing.clear();
            for (const QString &text : texts) {
                const bool found = std::any_of(tree.cbegin(), tree.cend(), [&](const Element &e) {
                    return e.name.contains(text) || e.description.contains(text) || e.text.contains(text);
                });
                if (!found)
                    missing.append(text);
            }
            if ((!tree.isEmpty() && missing.isEmpty()) || patience.hasExpired())
                break;
            arrangeAgainIfGone(shownPage, window);
            if (QTest::currentTestFailed())
                return;
            QTest::qWait(300);
        }

        qInfo("%d elements read at %lld ms", int(tree.size()), clock.elapsed());
        QStringList faults;
        QList<Element> tabStops;
        for (const Element &e : tree) {
            // Scrolled out of sight still counts: Tab must get there.
            if (!e.item || !e.item->isVisible())
                continue;
            const bool acts = e.actions.contains(QLatin1StringView("Press")) || e.item->activeFocusOnTab();
            if (acts && e.name.trimmed().isEmpty())
                faults.append(QStringLiteral("unnamed %1 %2")
                                  .arg(e.role, QString::fromLatin1(e.item->metaObject()->className())));
            if (e.item->property("checkable").toBool()) {
                static const QStringList checkable = { QStringLiteral("radio button"), QStringLiteral("check box"),
                    QStringLiteral("toggle button"), QStringLiteral("page tab"), QStringLiteral("menu item") };
                if (!checkable.contains(e.role))
                    faults.append(e.label() + QStringLiteral(" is checkable but reads as not"));
                else if (e.has("checked") != e.item->property("checked").toBool())
                    faults.append(e.label() + QStringLiteral(" reads the wrong checked state"));
            }
            if (!e.item->isEnabled())
                continue;
            if (e.item->activeFocusOnTab())
                tabStops.append(e);
            else if (e.actions.contains(QLatin1StringView("Press")) && !isListRowControl(e.item))
                faults.append(e.label() + QStringLiteral(" takes no keyboard focus"));
        }

        // An open popup (a menu, the queue) holds the focus: only its own controls must be reached.
        QQuickItem *popup = openPopup(m_window->contentItem());
        const QSet<QString> reached = tabAround(faults, popup);
        qInfo("%d tab stops, %d reached at %lld ms", int(tabStops.size()), int(reached.size()), clock.elapsed());
        // A control hidden or gone meanwhile is not looked for: the dock goes once the episode stops, as it
        // can on a display without a sound card.
        for (const Element &e : tabStops)
            if (e.item && !reached.contains(tabStopKey(e.item)) && e.item->isVisible()
                && (!popup || inside(e.item, popup)))
                faults.append(QStringLiteral("Tab never reaches ") + e.label());
        QVERIFY2(
            missing.isEmpty(), qPrintable(QStringLiteral("not in the tree: ") + missing.join(QStringLiteral("; "))));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        // Escape closes the popup, and the focus goes back to the window's controls: to the one that
        // opened the popup where the page was opened by it.
        if (popup) {
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY2(!popup->isVisible(), "Escape leaves the popup open");
            QTRY_VERIFY2(m_window->activeFocusItem() && m_window->activeFocusItem() != m_window->contentItem(),
                "the focus is lost when the popup closes");
            // The episode may have stopped meanwhile (the suite's display has no sound card), and the dock
            // with it: the focus then goes to the page.
            if (QLatin1StringView(QTest::currentDataTag()) == QLatin1StringView("queue")) {
                if (dock() && dock()->isVisible())
                    QTRY_COMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("queueButton"));
                else
                    QTRY_VERIFY(inside(m_window->activeFocusItem(), page()));
            }
        }
    }

    // A sidebar row pressed over AT-SPI opens its page.
    void pressOpensThePage()
    {
        run(QStringLiteral("store.goTo(AppView.ListenNow, \"\")"));
        for (const char *section : { "Browse", "Library", "Knowledge", "Listen Now" }) {
            // A read that meets the page before being replaced comes back without the window's rows
            // (its rows already gone): read again until the row is there.
            QList<Element> tree;
            QList<Element>::const_iterator row;
            const auto found = [&] {
                tree = readTree();
                row = std::find_if(tree.cbegin(), tree.cend(), [&](const Element &e) {
                    return e.role == QLatin1StringView("push button") && e.name == QLatin1StringView(section);
                });
                return row != tree.cend();
            };
            QTRY_VERIFY2_WITH_TIMEOUT(found(), section, 30000);
            const QString before = m_content->property("viewIdentifier").toString();
            readOver({ QStringLiteral("press"), QString::number(row->id) });
            QTRY_VERIFY2(m_content->property("viewIdentifier").toString() != before, section);
        }
    }
};

TUVO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
