// A listener's way through the real window by keyboard alone, from an empty library: preview a show of
// the directory's chart, leave the preview and open it again, subscribe from it, open the show and its
// 30th episode, play it, transcribe it in the cloud, reach its 100th line, save that line as a
// highlight, ask a question and read the answer, and export the transcript through the save dialog with
// a typed name. Every step is Tab, the arrows, Return, Escape, the menu key or typing, and whatever takes
// the focus on the way is in sight. The directory, the feed, the audio, the transcription and the AI
// provider are one loopback server.

#include "FeedBuilder.h"
#include "LoopbackServer.h"
#include "Platform/Hosts.h"
#include "ProviderReplies.h"
#include "SpeechAudio.h"
#include "TempDataDirs.h"
#include "WindowWalk.h"
#include "app/TuvoApp.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using WindowWalk::inside;
using WindowWalk::outOfSight;

namespace {

const QString kShow = QStringLiteral("The Long Archive");
constexpr int kEpisodes = 32;
constexpr int kLines = 120;
const QString kQuestion = QStringLiteral("Where does the archive begin?");
const QString kAnswer = QStringLiteral("In a shoebox of letters under the stairs, as the host tells at the start.");

QString lineText(int line)
{
    return QStringLiteral("Line %1 of the archive's long story.").arg(line + 1);
}

// The cloud transcription's reply: a line every two seconds.
QByteArray transcription()
{
    QJsonArray segments;
    for (int i = 0; i < kLines; ++i)
        segments.append(QJsonObject { { QStringLiteral("start"), 2.0 * i }, { QStringLiteral("end"), 2.0 * i + 1.5 },
            { QStringLiteral("text"), lineText(i) } });
    return QJsonDocument(QJsonObject { { QStringLiteral("text"), QStringLiteral("The archive.") },
                             { QStringLiteral("segments"), segments } })
        .toJson(QJsonDocument::Compact);
}

// One answer for every request to the AI provider: the analysis, the suggested questions and the answer
// each read their own fields of it.
QString providerText()
{
    return QString::fromUtf8(QJsonDocument(
        QJsonObject { { QStringLiteral("summary"), QStringLiteral("A family's archive, letter by letter.") },
            { QStringLiteral("takeaways"), QJsonArray { QStringLiteral("Archives begin small.") } },
            { QStringLiteral("concepts"),
                QJsonArray { QJsonObject { { QStringLiteral("name"), QStringLiteral("Archives") },
                    { QStringLiteral("cluster"), QStringLiteral("Other") } } } },
            { QStringLiteral("questions"), QJsonArray { kQuestion } }, { QStringLiteral("answer"), kAnswer },
            { QStringLiteral("citations"),
                QJsonArray { QJsonObject { { QStringLiteral("line"), 0 }, { QStringLiteral("t"), 0 } } } } })
                                 .toJson(QJsonDocument::Compact));
}

QString nameOf(QQuickItem *item)
{
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item))
        if (const QString name = iface->text(QAccessible::Name); !name.isEmpty())
            return name;
    return item->property("text").toString();
}

} // namespace

class TestKeyboardJourney : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    std::unique_ptr<TuvoApp> m_app;
    QQuickWindow *m_window = nullptr;
    QObject *m_content = nullptr;
    // What the last round of Tab reached, for a failure to tell.
    QStringList m_stops;

    QVariant evaluate(const QString &expression) { return WindowWalk::evaluate(m_content, expression); }
    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    QQuickItem *dock() const { return m_window->findChild<QQuickItem *>(QStringLiteral("playerDock")); }
    // The shown item of the page on screen named `objectName`.
    QQuickItem *onPage(const QString &objectName) const
    {
        auto *page = m_content->property("page").value<QQuickItem *>();
        if (!page)
            return nullptr;
        for (QQuickItem *item : page->findChildren<QQuickItem *>(objectName))
            if (item->isVisible())
                return item;
        return nullptr;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window, key, modifiers);
    }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(m_window, c.toLatin1());
    }

    // Presses Tab until the focus is on what `wanted` accepts, once around the window at most.
    bool tabOnceAround(const std::function<bool(QQuickItem *)> &wanted)
    {
        QQuickItem *first = nullptr;
        m_stops.clear();
        for (int stop = 0; stop < 300; ++stop) {
            press(Qt::Key_Tab);
            QQuickItem *item = focused();
            if (item && wanted(item))
                return true;
            m_stops.append(item ? nameOf(item) : QStringLiteral("(nothing)"));
            if (!item || item == first)
                return false;
            if (!first)
                first = item;
        }
        return false;
    }
    // As a user does, Tab goes on around the window while what is wanted is still coming.
    bool tabTo(const std::function<bool(QQuickItem *)> &wanted)
    {
        return QTest::qWaitFor([&] { return tabOnceAround(wanted); }, 30'000);
    }
    bool tabTo(const QString &name)
    {
        return tabTo([&](QQuickItem *item) { return nameOf(item) == name; });
    }
    // Presses Down (in a menu) until the focus is on the item named `name`.
    bool downTo(const QString &name)
    {
        for (int step = 0; step < 12; ++step) {
            if (QTest::qWaitFor([&] { return focused() && nameOf(focused()) == name; }, 200))
                return true;
            press(Qt::Key_Down);
        }
        return false;
    }
    // A row of `list` (or a control in it), as Tab and the arrows reach them.
    static std::function<bool(QQuickItem *)> rowOf(QQuickItem *list)
    {
        return [list](QQuickItem *item) { return item->property("listView").value<QQuickItem *>() == list; };
    }
    QByteArray missed(const char *what) const
    {
        return QByteArray("Tab never reaches ") + what + ", only: " + m_stops.join(QStringLiteral(" | ")).toUtf8();
    }
    // The focus is in sight; else the reason, with what holds it.
    QString sightOfFocus()
    {
        QQuickItem *item = focused();
        if (!item)
            return QStringLiteral("no focus");
        const QString where = outOfSight(item, dock());
        return where.isEmpty() ? QString() : nameOf(item) + u' ' + where;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(
            qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), "run through scripts/test: it needs a session bus");
        FeedBuilder feed;
        feed.title = kShow;
        feed.items = FeedBuilder::numbered(1, kEpisodes, QDateTime::currentDateTimeUtc().addDays(-1));
        m_server.route(QStringLiteral("/feed.xml"),
            ScriptedReply::text(feed.xml(m_server.url(QStringLiteral("/audio/")).toString()), "application/rss+xml"));
        const ScriptedReply audio = ScriptedReply::text(SpeechAudio::silence(5), "audio/wav");
        for (const FeedBuilder::Item &item : feed.items)
            m_server.route(QStringLiteral("/audio/") + item.guid + QStringLiteral(".mp3"), audio);
        QJsonObject record { { QStringLiteral("collectionId"), 4242 }, { QStringLiteral("collectionName"), kShow },
            { QStringLiteral("artistName"), feed.author },
            { QStringLiteral("primaryGenreName"), QStringLiteral("History") },
            { QStringLiteral("feedUrl"), m_server.url(QStringLiteral("/feed.xml")).toString() } };
        const QByteArray results = QJsonDocument(
            QJsonObject { { QStringLiteral("resultCount"), 1 }, { QStringLiteral("results"), QJsonArray { record } } })
                                       .toJson(QJsonDocument::Compact);
        const QByteArray chart = QJsonDocument(
            QJsonObject { { QStringLiteral("feed"),
                QJsonObject { { QStringLiteral("entry"),
                    QJsonArray { QJsonObject { { QStringLiteral("id"),
                        QJsonObject { { QStringLiteral("attributes"),
                            QJsonObject { { QStringLiteral("im:id"), QStringLiteral("4242") } } } } } } } } } } })
                                     .toJson(QJsonDocument::Compact);
        m_server.route(
            QStringLiteral("/cn/rss/toppodcasts/limit=24/json"), ScriptedReply::text(chart, "application/json"));
        m_server.route(QStringLiteral("/lookup"), ScriptedReply::text(results, "application/json"));
        m_server.route(QStringLiteral("/search"), ScriptedReply::text(results, "application/json"));
        m_server.route(
            QStringLiteral("/v1/audio/transcriptions"), ScriptedReply::text(transcription(), "application/json"));
        m_server.route(QStringLiteral("/v1/messages"), ProviderReplies::anthropic(providerText()));
        Hosts &hosts = Hosts::current();
        hosts.directory = hosts.anthropic = hosts.openai = hosts.gemini = hosts.website = hosts.modelHub
            = m_server.url();

        m_app = std::make_unique<TuvoApp>();
        QVERIFY(m_app->start());
        m_window = m_app->window();
        m_content = m_window->property("content").value<QObject *>();
        QVERIFY(m_content);
        // The settings load waits for the secret store, which answers once events run.
        QSignalSpy loaded(evaluate(QStringLiteral("store")).value<QObject *>(), SIGNAL(settingsLoaded()));
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        m_window->requestActivate();
        QVERIFY(loaded.count() > 0 || loaded.wait(30'000));
        // The listener has set up the cloud engine and the AI provider with their keys.
        evaluate(
            QStringLiteral("const s = store.settings; s.anthropicKey = \"sk-journey\"; "
                           "s.openaiKey = \"sk-journey\"; s.transcribeEngine = \"openai\"; store.saveSettings(s)"));
    }

    void byKeyboardAlone()
    {
        // Subscribe from the chart: the show's tile opens its preview, whose Subscribe opens the show.
        QVERIFY2(tabTo(QStringLiteral("Browse")), missed("Browse in the sidebar").constData());
        press(Qt::Key_Return);
        QVERIFY2(tabTo(kShow),
            (missed("the show's tile in the chart") + " on "
                + m_content->property("viewIdentifier").toString().toUtf8())
                .constData());
        // The preview opens with the focus on Back: Escape returns to the tile, and from the preview
        // opened again the next Tab is Subscribe.
        press(Qt::Key_Return);
        QTRY_COMPARE(nameOf(focused()), QStringLiteral("Back"));
        press(Qt::Key_Escape);
        QTRY_COMPARE(nameOf(focused()), kShow);
        QVERIFY2(sightOfFocus().isEmpty(), qPrintable(sightOfFocus()));
        press(Qt::Key_Return);
        QTRY_COMPARE(nameOf(focused()), QStringLiteral("Back"));
        press(Qt::Key_Tab);
        QCOMPARE(nameOf(focused()), QStringLiteral("Subscribe"));
        press(Qt::Key_Return);
        QQuickItem *episodes = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (episodes = onPage(QStringLiteral("episodeList"))) && episodes->property("count").toInt() == kEpisodes,
            30'000);

        // Its 30th episode: into the list, 29 rows down, and open it.
        QVERIFY2(tabTo(rowOf(episodes)), missed("the episodes").constData());
        for (int row = 0; row < 29; ++row)
            press(Qt::Key_Down);
        QCOMPARE(episodes->property("currentIndex").toInt(), 29);
        QVERIFY2(inside(focused(), episodes), qPrintable(nameOf(focused())));
        QVERIFY2(sightOfFocus().isEmpty(), qPrintable(sightOfFocus()));
        press(Qt::Key_Return);
        QTRY_COMPARE(evaluate(QStringLiteral("page.episode ? page.episode.title : \"\"")).toString(),
            QStringLiteral("Episode 30"));
        const QString episodeId = evaluate(QStringLiteral("page.episode.id")).toString();

        QVERIFY2(tabTo(QStringLiteral("Play")), missed("Play").constData());
        press(Qt::Key_Return);
        QTRY_COMPARE(evaluate(QStringLiteral("store.player.currentEpisodeID")).toString(), episodeId);

        QVERIFY2(tabTo(QStringLiteral("Transcribe")), missed("Transcribe").constData());
        press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(QStringLiteral("page.episode.transcriptLineCount")).toInt(), kLines, 60'000);

        // The 100th line, in sight, saved as a highlight from its menu.
        QQuickItem *lines = nullptr;
        QTRY_VERIFY((lines = onPage(QStringLiteral("transcriptList"))) && lines->property("count").toInt() == kLines);
        QVERIFY2(tabTo(rowOf(lines)), missed("the transcript").constData());
        for (int row = 0; row < 99; ++row)
            press(Qt::Key_Down);
        QCOMPARE(lines->property("currentIndex").toInt(), 99);
        QVERIFY2(nameOf(focused()).endsWith(lineText(99)), qPrintable(nameOf(focused())));
        QVERIFY2(sightOfFocus().isEmpty(), qPrintable(sightOfFocus()));
        press(Qt::Key_Menu);
        QVERIFY2(downTo(QStringLiteral("Save highlight")), "the line's menu never offers Save highlight");
        press(Qt::Key_Return);
        QVERIFY2(tabTo(QStringLiteral("Highlights · 1")), missed("the highlights tab with one highlight").constData());

        // A question asked in the Ask tab, and the answer read where the focus goes next.
        QVERIFY2(tabTo(QStringLiteral("Ask")), missed("the Ask tab").constData());
        press(Qt::Key_Return);
        QVERIFY2(tabTo(QStringLiteral("Question")), missed("the question field").constData());
        type(kQuestion);
        press(Qt::Key_Return);
        QQuickItem *answer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (answer = onPage(QStringLiteral("answerText"))) && answer->property("text").toString() == kAnswer, 30'000);
        QCOMPARE(nameOf(answer), kAnswer);
        press(Qt::Key_Tab);
        QTRY_VERIFY2(outOfSight(answer, dock()).isEmpty(), qPrintable(outOfSight(answer, dock())));

        // The transcript exported as plain text, under a typed name.
        QVERIFY2(tabTo(QStringLiteral("Share")), missed("Share").constData());
        press(Qt::Key_Return);
        QVERIFY2(downTo(QStringLiteral("Plain text (.txt)")), "the arrows never reach the plain text export");
        press(Qt::Key_Return);
        QObject *dialog = onPage(QStringLiteral("saveDialog"));
        dialog = dialog ? dialog : m_window->findChild<QObject *>(QStringLiteral("saveDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());
        const QString folder = dialog->property("currentFolder").toUrl().toLocalFile();
        QVERIFY2(tabTo([](QQuickItem *item) { return item->objectName() == QStringLiteral("fileNameTextField"); }),
            missed("the file name").constData());
        press(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("archive notes.txt"));
        press(Qt::Key_Return);
        const QString saved = QDir(folder).filePath(QStringLiteral("archive notes.txt"));
        QTRY_VERIFY2(QFile::exists(saved), qPrintable(saved));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(lineText(99)));
    }
};

TUVO_TEST_MAIN(TestKeyboardJourney)
#include "tst_keyboardjourney.moc"
