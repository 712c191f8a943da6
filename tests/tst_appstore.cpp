/*
 * Drives AppStore's page navigation, search routing and toasts, and checks that a save before
 * attach() has no effect. Navigation and search rows are small scripts: run() turns them into
 * store calls with the help of page(), and describe() turns the resulting view and back stack into
 * text to compare. A search leaves the store in two ways, as a runiTunesSearch signal of the
 * shared NotificationHub and as a pending text that can be taken once. updateSearch() queues its
 * signal, so the event loop must run before it arrives, while requestDirectorySearch() signals at
 * once.
 */
#include "AppStoreFixture.h"
#include "Platform/NotificationHub.h"
#include "Stores/AppStore.h"
#include "Stores/ToastCenter.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Reads "kind" or "kind=text": "show=s1" becomes a Show view with the text s1. Without '=' the
// text is empty, because parts.value(1) gives a default string past the end.
AppView page(const QString &text)
{
    static const QHash<QString, AppView::Kind> kinds = {
        { QStringLiteral("listenNow"), AppView::ListenNow },
        { QStringLiteral("browse"), AppView::Browse },
        { QStringLiteral("library"), AppView::Library },
        { QStringLiteral("knowledge"), AppView::Knowledge },
        { QStringLiteral("settings"), AppView::Settings },
        { QStringLiteral("show"), AppView::Show },
        { QStringLiteral("episode"), AppView::Episode },
        { QStringLiteral("search"), AppView::Search },
    };
    const QStringList parts = text.split(QLatin1Char('='));
    // QHash::value() answers an unknown name with kind 0, which is ListenNow, so without the
    // assertion a mistyped script would quietly go to the wrong page.
    Q_ASSERT(kinds.contains(parts[0]));
    return AppView::make(kinds.value(parts[0]), parts.value(1));
}

QString describe(const AppView &view)
{
    // Indexed by the enum value, so the order must follow AppView::Kind. appViewOrderAndEquality()
    // pins both ends, 0 and 7.
    static const char *names[]
        = { "listenNow", "browse", "library", "knowledge", "settings", "show", "episode", "search" };
    return QString::fromLatin1(names[view.kind]) + (view.text.isEmpty() ? QString() : QLatin1Char('=') + view.text);
}

// Keeps the list's order, so for the back stack the oldest page comes first and the one back()
// returns to stands last. An empty stack gives an empty text.
QString describe(const QList<AppView> &views)
{
    QStringList parts;
    for (const AppView &v : views)
        parts << describe(v);
    return parts.join(QLatin1Char(' '));
}

// Runs "n:page" (navigate), "g:page" (goTo), "b" (back) and "s:text" (updateSearch, "_" for a blank;
// "s:" empties the field).
void run(AppStore &store, const QString &script)
{
    // Blanks separate the steps, which is why a blank inside a search text is written as "_". An
    // empty script runs no step. QFAIL on an unknown step marks the test as failed but returns
    // from this helper alone, not from its caller.
    for (const QString &op : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString arg = op.mid(2);
        if (op.startsWith(u"n:"))
            store.navigate(page(arg));
        else if (op.startsWith(u"g:"))
            store.goTo(page(arg));
        else if (op == u"b")
            store.back();
        else if (op.startsWith(u"s:"))
            store.updateSearch(QString(arg).replace(QLatin1Char('_'), QLatin1Char(' ')));
        else
            QFAIL(qPrintable(QStringLiteral("bad op ") + op));
    }
}

} // namespace

class TestAppStore : public QObject
{
    Q_OBJECT

private slots:
    // The numbers matter because describe() uses them as an index and QML can pass a plain number
    // as the page kind.
    void appViewOrderAndEquality()
    {
        QCOMPARE(int(AppView::ListenNow), 0);
        QCOMPARE(int(AppView::Search), 7);
        QCOMPARE(AppView::show(QStringLiteral("a")), AppView::show(QStringLiteral("a")));
        // Kind and text both count: the same id as a show and as an episode makes two different
        // pages.
        QVERIFY(AppView::show(QStringLiteral("a")) != AppView::episode(QStringLiteral("a")));
        QVERIFY(AppView::show(QStringLiteral("a")) != AppView::show(QStringLiteral("b")));
        QCOMPARE(qHash(AppView::show(QStringLiteral("a"))), qHash(AppView::show(QStringLiteral("a"))));
    }

    // `view` is the page shown at the end and `stack` the pages behind it, oldest first. A new
    // store starts on listenNow with nothing behind it, so the first step to another page by
    // navigate puts listenNow on the stack.
    void navigation_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("stack");

        QTest::newRow("opens on listen now") << ""
                                             << "listenNow"
                                             << "";
        QTest::newRow("navigate pushes") << "n:library n:show=s1"
                                         << "show=s1"
                                         << "listenNow library";
        QTest::newRow("navigate to the page shown does nothing") << "n:library n:library"
                                                                 << "library"
                                                                 << "listenNow";
        QTest::newRow("same kind, other text pushes") << "n:show=a n:show=b"
                                                      << "show=b"
                                                      << "listenNow show=a";
        QTest::newRow("back pops") << "n:library n:show=s1 b"
                                   << "library"
                                   << "listenNow";
        // goTo has cleared the stack, so there is no page to pop and back falls through to
        // listenNow.
        QTest::newRow("back with an empty stack") << "g:settings b"
                                                  << "listenNow"
                                                  << "";
        QTest::newRow("back at listen now stays") << "b b"
                                                  << "listenNow"
                                                  << "";
        QTest::newRow("goTo clears") << "n:library n:show=s1 g:knowledge"
                                     << "knowledge"
                                     << "";
        // Before the last step the stack is "library show=s" and library is shown. Going to the
        // page already shown must still empty the stack, unlike navigate, which does nothing then.
        QTest::newRow("goTo the page shown still clears") << "g:library n:show=s n:library g:library"
                                                          << "library"
                                                          << "";
        // The thirteen steps push listenNow and then show=1 to show=12. With room for twelve,
        // listenNow is dropped, so back can no longer reach it.
        QTest::newRow("thirteen pushes keep twelve, oldest dropped")
            << "n:show=1 n:show=2 n:show=3 n:show=4 n:show=5 n:show=6 n:show=7 n:show=8 n:show=9 n:show=10 "
               "n:show=11 n:show=12 n:show=13"
            << "show=13"
            << "show=1 show=2 show=3 show=4 show=5 show=6 show=7 show=8 show=9 show=10 show=11 show=12";
        // The search switches from library to browse without pushing library, so the stack still
        // holds just the listenNow pushed by the first step.
        QTest::newRow("searching leaves the stack alone") << "n:library s:abc"
                                                          << "browse"
                                                          << "listenNow";
    }

    void navigation()
    {
        QFETCH(QString, script);
        QFETCH(QString, view);
        QFETCH(QString, stack);
        AppStoreFixture f(false);
        run(*f.store, script);
        QCOMPARE(describe(f.store->view()), view);
        QCOMPARE(describe(f.store->navStack()), stack);
    }

    void viewNotifiesOnlyOnChange()
    {
        AppStoreFixture f(false);
        QSignalSpy spy(f.store.get(), &AppStore::viewChanged);
        // The store already shows listenNow, so no change is signalled even though goTo also
        // clears the stack.
        f.store->goTo(AppView::listenNow());
        QCOMPARE(spy.count(), 0);
        f.store->navigate(AppView::library());
        QCOMPARE(spy.count(), 1);
    }

    // `search` is the field's text exactly as typed, while `posts` holds the trimmed queries sent
    // out, in order.
    void searchRouting_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("posts");

        QTest::newRow("blanks only") << "g:library s:___"
                                     << "library"
                                     << "   " << QStringList();
        QTest::newRow("trimmed query opens browse") << "g:library s:_abc_"
                                                    << "browse"
                                                    << " abc " << QStringList { "abc" };
        QTest::newRow("typing on posts each change") << "g:library s:abc s:abcd"
                                                     << "browse"
                                                     << "abcd" << QStringList { "abc", "abcd" };
        // The first text moves from library to browse and remembers library. The second only posts
        // again, and emptying the field goes back without a post.
        QTest::newRow("emptying returns to the page left") << "g:library s:abc s:abcd s:"
                                                           << "library"
                                                           << "" << QStringList { "abc", "abcd" };
        // Browse was already shown when typing began, so there is no page to return to.
        QTest::newRow("browse opened from the sidebar stays") << "g:browse s:abc s:"
                                                              << "browse"
                                                              << "" << QStringList { "abc" };
        QTest::newRow("emptying on another page changes nothing") << "g:library s:abc g:settings s:"
                                                                  << "settings"
                                                                  << "" << QStringList { "abc" };
        // Typing on knowledge remembers that page. Going to library and back to browse does not
        // replace it, so emptying the field on browse leads to knowledge.
        QTest::newRow("the page first left is kept across navigation") << "g:knowledge s:abc g:library g:browse s:"
                                                                       << "knowledge"
                                                                       << "" << QStringList { "abc" };
        QTest::newRow("empty text posts nothing") << "s:"
                                                  << "listenNow"
                                                  << "" << QStringList();
    }

    void searchRouting()
    {
        QFETCH(QString, script);
        QFETCH(QString, view);
        QFETCH(QString, search);
        QFETCH(QStringList, posts);
        AppStoreFixture f(false);
        QCoreApplication::processEvents(); // posts queued by earlier rows
        // Created once the queue has been drained, because the hub is shared between rows and a
        // former row's post would otherwise be counted here.
        QSignalSpy spy(NotificationHub::instance(), &NotificationHub::runiTunesSearch);
        run(*f.store, script);
        // The post is queued: nothing has arrived while the calls ran.
        QCOMPARE(spy.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(describe(f.store->view()), view);
        QCOMPARE(f.store->search(), search);
        QStringList got;
        for (const QList<QVariant> &args : spy)
            got << args.at(0).toString();
        QCOMPARE(got, posts);
    }

    void thePendingDirectorySearchIsTakenOnce()
    {
        AppStoreFixture f(false);
        // The search page's call to action: the browse page is built by goTo, before the request is made.
        QSignalSpy posts(NotificationHub::instance(), &NotificationHub::runiTunesSearch);
        f.store->goTo(AppView::browse());
        QCOMPARE(f.store->takePendingSearch(), QString());
        f.store->requestDirectorySearch(QStringLiteral(" ai "));
        // Counted without running the event loop, so this request is not queued.
        QCOMPARE(posts.count(), 1);
        // The text keeps its blanks here, whereas updateSearch() below leaves the trimmed one.
        // Taking it clears it, so the second call finds nothing.
        QCOMPARE(f.store->takePendingSearch(), QStringLiteral(" ai "));
        QCOMPARE(f.store->takePendingSearch(), QString());
        f.store->requestDirectorySearch(QString());
        QCOMPARE(posts.count(), 1);

        // The sidebar: kept before the switch, so the page it builds finds the text when it appears.
        f.store->goTo(AppView::library());
        QString seenOnSwitch;
        // Runs inside updateSearch(), at the moment the view changes. If the pending text were set
        // after the switch, seenOnSwitch would stay empty.
        connect(f.store.get(), &AppStore::viewChanged, this, [&] { seenOnSwitch = f.store->takePendingSearch(); });
        f.store->updateSearch(QStringLiteral(" abc "));
        QCOMPARE(seenOnSwitch, QStringLiteral("abc"));
        QCoreApplication::processEvents();
        // Delivering the queued post must not bring back a text that was already taken.
        QCOMPARE(f.store->takePendingSearch(), QString());
    }

    // The clock is moved by hand, in milliseconds. The toasts are made at 0 and 1000: at 2999 both
    // are there, at 3000 the first is gone, and at 4000 the second.
    void toastsExpireAfterThreeSecondsEach()
    {
        AppStoreFixture f(false);
        f.store->toast(QStringLiteral("Same"));
        f.clock.advance(1000);
        f.store->toast(QStringLiteral("Same"));
        QCOMPARE(f.store->toasts().size(), 2);
        // Equal messages are not merged, so the id is what tells the two toasts apart.
        QVERIFY(f.store->toasts()[0].id != f.store->toasts()[1].id);
        f.clock.advance(1999);
        QCOMPARE(f.store->toasts().size(), 2);
        f.clock.advance(1);
        QCOMPARE(f.store->toasts().size(), 1);
        QCOMPARE(f.store->toasts()[0].message, QStringLiteral("Same"));
        f.clock.advance(1000);
        QVERIFY(f.store->toasts().isEmpty());
        QCOMPARE(f.store->toastModel()->rowCount(), 0);
    }

    // Without attach() a save is dropped: the live settings keep their defaults and no toast
    // reports it.
    void settingsWaitForAttach()
    {
        AppStoreFixture f(false);
        AppSettings changed;
        changed.userName = QStringLiteral("Ada");
        f.store->saveSettings(changed);
        QCOMPARE(f.store->settings(), AppSettings());
        QVERIFY(f.store->toasts().isEmpty());
    }
};

TUVO_TEST_MAIN(TestAppStore)
#include "tst_appstore.moc"
