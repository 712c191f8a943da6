/*
 * Runs one episode through the ways of sharing and exporting it: landing links, share texts, mail,
 * clipboard, transcript text in three formats, file names and the written file. Qt Test calls
 * init() before a test function or data row, which builds a fresh store holding one show and one
 * episode, and cleanup() afterwards. The tests change that episode or show where they need to and
 * compare ShareExport's answers with literal strings or with golden files found through the
 * TUVO_FIXTURES environment variable. exportTranscript() answers through signals, so its tests
 * watch spies instead of a return value.
 */
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "Sharing/ShareExport.h"
#include "Storage/ModelContext.h"
#include "TempDataDirs.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

// Qt Test keeps column values by meta-type, and goldenExports_data() has a column of this enum.
// The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(ShareExport::TranscriptFormat)

namespace {

// The slash, colon, question mark, quotes and non-ASCII dash each put some encoder to work: JSON
// escaping, percent-encoding in the mail address, and replacement in file names. Changing this
// title means changing the expected strings and the golden files too.
const QString kTitle = QStringLiteral("Slow Reading: Part 2/3 — \"Why?\"");
const QString kAudio = QStringLiteral("https://cdn.example.com/ep/slow-reading.mp3?src=feed");
const QString kFeed = QStringLiteral("https://feeds.example.com/long-table.xml");
const QString kArtwork = QStringLiteral("https://img.example.com/covers/long-table.jpg");
// Noon UTC falls on March 5 in time zones from twelve hours behind to just under twelve hours
// ahead, which leaves the expected "Mar 5, 2023" little room to shift with the machine's zone.
const QDateTime kPublished(QDate(2023, 3, 5), QTime(12, 0), Qt::UTC);

// A missing golden file ends the whole run through qFatal, because an empty result would look like
// a wrong export and hide the real cause.
QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("TUVO_FIXTURES") + QStringLiteral("/export/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// An unreadable file gives an empty array, so a comparison with a golden file that has content
// still fails.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestShareExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempDataDirs> m_dirs;
    // The store's file lies in the data folder of m_dirs. Declared second, the context is also
    // destroyed first when the members go.
    std::unique_ptr<ModelContext> m_ctx;
    // Set anew by buildFixture() for each test and not deleted here. Both pointers are stale once
    // cleanup() has closed the context.
    Show *m_show = nullptr;
    Episode *m_episode = nullptr;

    // One small episode with every value the exports read; lines and highlights stored out of order.
    void buildFixture()
    {
        // A failed QVERIFY returns from this helper alone, not from init(). The failure is still
        // recorded, and Qt Test then skips the test function, so no test runs on a half-built
        // episode.
        QString error;
        m_ctx = ModelContext::open(m_dirs->dataHome() + QStringLiteral("/Tuvo.store"), &error);
        QVERIFY2(m_ctx, qPrintable(error));
        m_show = new Show(QStringLiteral("show_1"), QStringLiteral("The Long Table"), QStringLiteral("Ana Ruiz"), kFeed,
            kArtwork, {}, {}, {}, {}, kPublished);
        QVERIFY(m_ctx->insert(m_show));
        m_episode
            = new Episode(QStringLiteral("show_1_ep_1"), QStringLiteral("guid"), kTitle, kPublished, 3730, kAudio);
        m_episode->setShow(m_show);
        m_episode->setAiSummary(QStringLiteral("A conversation about reading slowly."));
        // Three takeaways, two times: the last has no entry, the second has none (-1).
        m_episode->setAiTakeaways({ QStringLiteral("Slow reading still matters."),
            QStringLiteral("Attention is a muscle."), QStringLiteral("Notes beat highlights.") });
        m_episode->setAiTakeawayTimes({ 12, -1 });
        QVERIFY(m_ctx->insert(m_episode));
        // The times cover the formatting edges: 0, a fraction just under a minute (59.9), and
        // 3725, which is 1:02:05 and needs an hours part. The list order is deliberately not the
        // time order, while the index passed below follows the list.
        const QList<QPair<double, QString>> lines {
            { 20, QStringLiteral("Attention is a muscle — you train it.") },
            { 0, QStringLiteral("Welcome back to the table.") },
            { 3725, QStringLiteral("Thanks for listening.") },
            { 5, QStringLiteral("Today: why slow reading still matters.") },
            { 59.9, QStringLiteral("Notes beat highlights.") },
        };
        for (int i = 0; i < lines.size(); ++i) {
            auto *line = new TranscriptLineModel(lines[i].first, lines[i].second, {}, i);
            line->setEpisode(m_episode);
            QVERIFY(m_ctx->insert(line));
        }
        // Two highlights share 20 seconds, so the exports have to settle a tie as well as sort.
        // Their dates run one day apart in stored order, which tells the two apart by something
        // other than time.
        const QList<QPair<double, QString>> highlights {
            { 20, QStringLiteral("Attention is a muscle.") },
            { 0, QStringLiteral("Welcome back.") },
            { 20, QStringLiteral("Same time, stored second.") },
        };
        for (int i = 0; i < highlights.size(); ++i) {
            auto *highlight = new Highlight(
                QStringLiteral("hl_%1").arg(i), highlights[i].first, highlights[i].second, {}, kPublished.addDays(i));
            highlight->setEpisode(m_episode);
            QVERIFY(m_ctx->insert(highlight));
        }
        QVERIFY(m_ctx->save());
    }

    // The payload inside a landing link, decoded back.
    static QByteArray payloadOf(const QUrl &link)
    {
        // The fragment is read in encoded form so that nothing is decoded before the Base64 step.
        // A link without the "d=" prefix, such as a plain feed address, gives an empty array.
        // Malformed Base64 does too, because the abort option makes fromBase64 give up instead of
        // skipping bad characters.
        const QString fragment = link.fragment(QUrl::FullyEncoded);
        if (!fragment.startsWith(QLatin1String("d=")))
            return {};
        return QByteArray::fromBase64(
            fragment.mid(2).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    }

private slots:
    void init()
    {
        m_dirs = std::make_unique<TempDataDirs>();
        // Hosts::current() is shared by the whole process, so the value set here would leak into
        // later tests if cleanup() didn't restore it. The trailing slash matters: links continue
        // after it, while the "via" lines are expected without it.
        Hosts::current().website = QUrl(QStringLiteral("https://tuvo.test/"));
        buildFixture();
    }
    void cleanup()
    {
        // The context goes before the folders, since its store file lives inside them. Swapping
        // the two lines would pull the folder away from under an open store.
        m_ctx.reset();
        m_dirs.reset();
        Hosts::current() = Hosts::defaults();
    }

    void landingLink()
    {
        const QUrl link = ShareExport::shareURL(m_episode);
        const QString text = link.toString(QUrl::FullyEncoded);
        QVERIFY2(text.startsWith(QLatin1String("https://tuvo.test/e/#d=")), qPrintable(text));
        const QString encoded = link.fragment(QUrl::FullyEncoded).mid(2);
        // These three characters belong to standard Base64. The URL variant writes "-" and "_" for
        // the first two and drops the "=" padding, so the payload needs no percent-encoding in the
        // fragment.
        QVERIFY(!encoded.contains(u'+') && !encoded.contains(u'/') && !encoded.contains(u'='));
        // Sorted keys, no white space, UTF-8, every "/" escaped.
        const QByteArray expected
            = QStringLiteral(R"({"a":"https:\/\/cdn.example.com\/ep\/slow-reading.mp3?src=feed",)"
                             R"("i":"https:\/\/img.example.com\/covers\/long-table.jpg","p":"The Long Table",)"
                             R"("t":"Slow Reading: Part 2\/3 — \"Why?\"","v":1})")
                  .toUtf8();
        // Compared byte for byte, so a change in key order or escaping fails even when the JSON
        // means the same. The next check parses it and shows that the escapes read back as the
        // original title.
        QCOMPARE(payloadOf(link), expected);
        QCOMPARE(QJsonDocument::fromJson(payloadOf(link)).object().value(QStringLiteral("t")).toString(), kTitle);
    }

    void landingLinkOmitsEmptyShowValues()
    {
        // An empty show title removes "p" and an empty artwork address removes "i"; neither is
        // written as an empty string. The subject likewise loses its " — " separator along with
        // the show's name.
        m_show->setTitle(QString());
        m_show->setArtworkUrl(QString());
        const QByteArray payload = payloadOf(ShareExport::shareURL(m_episode));
        QCOMPARE(payload,
            QByteArray(R"({"a":"https:\/\/cdn.example.com\/ep\/slow-reading.mp3?src=feed",)")
                + QStringLiteral(R"("t":"Slow Reading: Part 2\/3 — \"Why?\"","v":1})").toUtf8());
        QCOMPARE(ShareExport::shareSubject(m_episode), kTitle);
    }

    void shareTexts()
    {
        const QString link = ShareExport::shareURL(m_episode).toString(QUrl::FullyEncoded);
        QCOMPARE(ShareExport::shareSubject(m_episode), kTitle + QStringLiteral(" — The Long Table"));
        // The body is the subject, the date and the link on a line each, then a blank line and the
        // "via" line. The website appears without its trailing slash, as it does in the Markdown
        // text.
        QCOMPARE(ShareExport::shareBody(m_episode),
            kTitle + QStringLiteral(" — The Long Table\nMar 5, 2023\n") + link
                + QStringLiteral("\n\nvia tuvo · https://tuvo.test"));
        QCOMPARE(ShareExport::shareMarkdown(m_episode),
            u'[' + kTitle + QStringLiteral("](") + link
                + QStringLiteral(") — The Long Table · Mar 5, 2023 · _via [tuvo](https://tuvo.test)_"));
        // The mail carries both texts whole, whatever characters they hold.
        const QUrlQuery mail(ShareExport::shareMailURL(m_episode));
        QCOMPARE(ShareExport::shareMailURL(m_episode).scheme(), QStringLiteral("mailto"));
        QCOMPARE(
            mail.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), ShareExport::shareSubject(m_episode));
        // The body holds line breaks and a link with "#d=" in it. Left unencoded, that "#" would
        // start the mail address's own fragment and cut the body off there, so the round trip
        // proves the encoding.
        QCOMPARE(mail.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), ShareExport::shareBody(m_episode));
    }

    void withoutAudio()
    {
        // Without an audio address the show's feed is shared; without a show too, nothing is.
        m_episode->setAudioUrl(QString());
        m_episode->setTitle(QStringLiteral("A [bracketed] *title*"));
        QCOMPARE(ShareExport::shareURL(m_episode), QUrl(kFeed));
        QVERIFY(ShareExport::shareMarkdown(m_episode).startsWith(
            QStringLiteral("[A [bracketed] *title*](") + kFeed + QStringLiteral(") — ")));

        m_episode->setShow(nullptr);
        QVERIFY(!ShareExport::shareURL(m_episode).isValid());
        // With no link to give, its line disappears from the body instead of staying empty, and
        // the show's name goes with the show.
        QCOMPARE(ShareExport::shareBody(m_episode),
            QStringLiteral("A [bracketed] *title*\nMar 5, 2023\n\nvia tuvo · https://tuvo.test"));
        // Without an address the title can't be link text, so it is set in bold.
        QCOMPARE(ShareExport::shareMarkdown(m_episode),
            QStringLiteral("**A [bracketed] *title*** · Mar 5, 2023 · _via [tuvo](https://tuvo.test)_"));

        // The clipboard is filled first so that an untouched clipboard can be told from one
        // overwritten with an empty link.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        ShareExport::copyLinkToPasteboard(m_episode);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void clipboard()
    {
        ShareExport::copyLinkToPasteboard(m_episode);
        QCOMPARE(QGuiApplication::clipboard()->text(), ShareExport::shareURL(m_episode).toString(QUrl::FullyEncoded));
        // The second copy replaces the first, so this check can't pass on text left over from the
        // link.
        ShareExport::copyMarkdownToPasteboard(m_episode);
        QCOMPARE(QGuiApplication::clipboard()->text(), ShareExport::shareMarkdown(m_episode));
    }

    void goldenExports_data()
    {
        QTest::addColumn<ShareExport::TranscriptFormat>("format");
        QTest::addColumn<QString>("golden");
        QTest::newRow("plain text") << ShareExport::PlainText << "transcript.txt";
        QTest::newRow("markdown") << ShareExport::Markdown << "transcript.md";
        QTest::newRow("subrip") << ShareExport::Srt << "transcript.srt";
    }

    void goldenExports()
    {
        QFETCH(ShareExport::TranscriptFormat, format);
        QFETCH(QString, golden);
        // exportText() works from a snapshot and a list of lines, not from the episode itself. The
        // golden comparison therefore covers snapshot() and timedTranscript() as well, including
        // the order they give to rows stored out of order.
        const QString text
            = ShareExport::exportText(format, ShareExport::snapshot(m_episode), m_episode->timedTranscript());
        QCOMPARE(text.toUtf8(), fixture(golden));
    }

    void exportEdges()
    {
        // A snapshot with just a title shows what remains when there is nothing to list. Plain
        // text keeps its title and blank line, SubRip is completely empty because it has no
        // header, and Markdown keeps the transcript heading and footer but omits the other
        // sections.
        ShareExport::Snapshot bare;
        bare.title = QStringLiteral("Solo");
        QCOMPARE(ShareExport::exportText(ShareExport::PlainText, bare, {}), QStringLiteral("Solo\n\n"));
        QCOMPARE(ShareExport::exportText(ShareExport::Srt, bare, {}), QString());
        QCOMPARE(ShareExport::exportText(ShareExport::Markdown, bare, {}),
            QStringLiteral("# Solo\n\n## Transcript\n\n---\n\n_Generated by [tuvo](https://tuvo.test) — "
                           "local-first podcast transcripts on Linux._\n"));

        // Times a provider may send: negative, not a number, far too large. They print as sane times.
        bare.aiTakeaways = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
        // Takeaways and times pair up by position. Not-a-number means no time, so "a" stands
        // alone; 1e300 is cut to 1,000,000,000 seconds, which is 277777:46:40; and 0 is a real
        // time, printed as 00:00.
        bare.aiTakeawayTimes = { qQNaN(), 1e300, 0 };
        // In a transcript line, negative and not-a-number times both become 0, unlike the takeaway
        // above, which loses its time. In SubRip the end is the next line's start, but at most 8
        // seconds after its own: "nan" starts at 0 and ends at 8 because the next start is far
        // off. The last line has no successor and gets 3 seconds, from 1:00:00 to 1:00:03.
        const QList<TimedLine> odd { { 0, -5, QStringLiteral("neg"), {} }, { 1, qQNaN(), QStringLiteral("nan"), {} },
            { 2, 1e300, QStringLiteral("huge"), {} }, { 3, 3600, QStringLiteral("hour"), {} } };
        const QString markdown = ShareExport::exportText(ShareExport::Markdown, bare, odd);
        QVERIFY(markdown.contains(QStringLiteral("- a\n- b _(277777:46:40)_\n- c _(00:00)_\n")));
        QCOMPARE(ShareExport::exportText(ShareExport::PlainText, bare, odd),
            QStringLiteral("Solo\n\n[00:00] neg\n[00:00] nan\n[277777:46:40] huge\n[1:00:00] hour\n"));
        // An end before its start (lines out of order) is written as it falls.
        QCOMPARE(ShareExport::exportText(ShareExport::Srt, bare, odd),
            QStringLiteral("1\n00:00:00,000 --> 00:00:00,000\nneg\n\n"
                           "2\n00:00:00,000 --> 00:00:08,000\nnan\n\n"
                           "3\n277777:46:40,000 --> 01:00:00,000\nhuge\n\n"
                           "4\n01:00:00,000 --> 01:00:03,000\nhour\n\n"));
    }

    void suggestedFilename_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // A reserved character becomes one "-", without merging neighbours: the quote before Why
        // gives one dash, the question mark and quote after it give two. The next row confirms it,
        // with seven characters in and seven dashes out.
        QTest::newRow("reserved characters") << kTitle << "Slow Reading- Part 2-3 — -Why--";
        QTest::newRow("only reserved") << "/\\:?*|\""
                                       << "-------";
        // Once trimming leaves nothing, the name falls back to "transcript". The row of dots and
        // blanks further down ends the same way.
        QTest::newRow("blanks") << " \t\n "
                                << "transcript";
        QTest::newRow("trimmed") << "  Episode 12 \n"
                                 << "Episode 12";
        // 85 user-perceived characters of two code units each: the first 80 stay whole.
        const QString accented = QStringLiteral("e\u0301");
        // The limit counts visible characters, so the 80 kept here are 160 code units. Cutting by
        // code units could separate a letter from its accent.
        QTest::newRow("eighty characters") << accented.repeated(85) + QStringLiteral(" ") << accented.repeated(80);
        // A file address would decode "%2F" into a path separator; a leading dot hides the file.
        QTest::newRow("escape by percent") << "..%2Fescaped-by-title"
                                           << "-2Fescaped-by-title";
        // A line feed, the Unicode line separator and a tab each turn into a single space, which
        // keeps the name on one line.
        QTest::newRow("line breaks inside") << "One\nTwo\u2028Three\tFour"
                                            << "One Two Three Four";
        QTest::newRow("dots alone") << ". . ."
                                    << "transcript";
    }

    void suggestedFilename()
    {
        QFETCH(QString, title);
        m_episode->setTitle(title);
        QTEST(ShareExport::suggestedFilename(m_episode), "name");
    }

    void chosenFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QUrl>("dialogFile");
        QTest::addColumn<QString>("expected"); // relative to the dialog's folder; empty: no file
        // Typed names are resolved against the dialog's folder and get the format's extension
        // unless they already end in it, whatever the case. Another extension is kept and added
        // to, so "notes.txt" becomes "notes.txt.md". Typed text is a path, not an address, which
        // is why "%2F" stays as typed and doesn't become a separator.
        const QUrl desktop = QUrl::fromLocalFile(QStringLiteral("/srv/picked/notes.md"));
        QTest::newRow("plain") << "notes.md" << QUrl() << "notes.md";
        QTest::newRow("extension added") << "notes" << QUrl() << "notes.md";
        QTest::newRow("extension in capitals") << "NOTES.MD" << QUrl() << "NOTES.MD";
        QTest::newRow("other extension kept") << "notes.txt" << QUrl() << "notes.txt.md";
        QTest::newRow("relative") << "sub/notes.md" << QUrl() << "sub/notes.md";
        QTest::newRow("parent") << "../up.md" << QUrl() << "../up.md";
        QTest::newRow("percent stays") << "a%2Fb.md" << QUrl() << "a%2Fb.md";
        QTest::newRow("absolute") << "/srv/elsewhere.md" << QUrl() << "/srv/elsewhere.md";
        QTest::newRow("a folder") << "sub/" << QUrl() << "";
        QTest::newRow("dots") << ".." << QUrl() << "";
        // A desktop's own dialog leaves the field to it and names the file itself.
        QTest::newRow("desktop dialog") << "" << desktop << "/srv/picked/notes.md";
        QTest::newRow("desktop dialog, no extension")
            << "" << QUrl::fromLocalFile(QStringLiteral("/srv/notes")) << "/srv/notes.md";
        QTest::newRow("a folder picked in the list") << "" << QUrl::fromLocalFile(QDir::rootPath()) << "";
        // A file can be written to a local path only, so a web address counts as no choice.
        QTest::newRow("not on this computer") << "" << QUrl(QStringLiteral("https://example.com/notes.md")) << "";
    }

    void chosenFile()
    {
        QFETCH(QString, typed);
        QFETCH(QUrl, dialogFile);
        QFETCH(QString, expected);
        const QString folder = QStringLiteral("/home/ada/Documents");
        const QUrl file
            = ShareExport::chosenFile(QUrl::fromLocalFile(folder), typed, dialogFile, ShareExport::Markdown);
        // An empty expectation stands for the empty QUrl that means no file. Otherwise filePath()
        // leaves absolute names alone and cleanPath() resolves "..", so "../up.md" is expected as
        // /home/ada/up.md.
        if (expected.isEmpty())
            QCOMPARE(file, QUrl());
        else
            QCOMPARE(file.toLocalFile(), QDir::cleanPath(QDir(folder).filePath(expected)));
    }

    void saveDialogOpensInDocumentsThenWhereTheLastFileWent()
    {
        ShareExport share;
        QCOMPARE(share.saveFolder(), QUrl::fromLocalFile(m_dirs->documents()));
        const QString elsewhere = m_dirs->root() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        // The spy is connected before the export starts, so the signal can't be missed.
        // QTRY_COMPARE keeps the event loop turning while it waits, and by then the new folder
        // must already be remembered.
        QSignalSpy exported(&share, &ShareExport::exported);
        share.exportTranscript(m_episode, ShareExport::Srt, QUrl::fromLocalFile(elsewhere + QStringLiteral("/a.srt")));
        QTRY_COMPARE(exported.size(), 1);
        QCOMPARE(share.saveFolder(), QUrl::fromLocalFile(elsewhere));
        // A folder that has gone since is not offered.
        QVERIFY(QDir(elsewhere).removeRecursively());
        QCOMPARE(share.saveFolder(), QUrl::fromLocalFile(m_dirs->documents()));
    }

    void reachableFromQml()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // The episode is a required property, so it has to be supplied at creation through the
        // initial properties; otherwise no object is made. The bindings call ShareExport by its
        // QML name, which proves that its methods and its format enum are both registered.
        component.setData(R"(
            import QtQml
            import Tuvo
            QtObject {
                required property Episode episode
                property string subject: ShareExport.shareSubject(episode)
                property string file: ShareExport.suggestedFilename(episode) + "."
                                      + ShareExport.fileExtension(ShareExport.Srt)
            })",
            QUrl());
        // Declared after the engine and component, so the object is destroyed before them.
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({ { QStringLiteral("episode"), QVariant::fromValue(m_episode) } }));
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("subject").toString(), kTitle + QStringLiteral(" — The Long Table"));
        QCOMPARE(object->property("file").toString(), QStringLiteral("Slow Reading- Part 2-3 — -Why--.srt"));
    }

    void exportWritesAtomically()
    {
        ShareExport share;
        QSignalSpy exported(&share, &ShareExport::exported);
        QSignalSpy failed(&share, &ShareExport::exportFailed);
        const QString path = m_dirs->root() + QStringLiteral("/out.md");
        share.exportTranscript(m_episode, ShareExport::Markdown, QUrl::fromLocalFile(path));
        QTRY_COMPARE(exported.size(), 1);
        QCOMPARE(failed.size(), 0);
        // This is the same golden file goldenExports() uses, so the saved bytes must equal the
        // text export, with nothing altered on the way to disk.
        QCOMPARE(readFile(path), fixture(QStringLiteral("transcript.md")));
    }

    void exportFailureIsReported()
    {
        ShareExport share;
        QSignalSpy exported(&share, &ShareExport::exported);
        QSignalSpy failed(&share, &ShareExport::exportFailed);
        const QString missingFolder = m_dirs->root() + QStringLiteral("/nowhere/out.txt");
        // The parent folder doesn't exist, so opening the file fails. The message names the file
        // alone, not its full path.
        share.exportTranscript(m_episode, ShareExport::PlainText, QUrl::fromLocalFile(missingFolder));
        QTRY_COMPARE(failed.size(), 1);
        QVERIFY(failed.at(0).at(0).toString().startsWith(QStringLiteral("Couldn't save \"out.txt\": ")));

        share.exportTranscript(m_episode, ShareExport::PlainText, QUrl(QStringLiteral("https://example.com/out.txt")));
        // Checked without waiting: an address that isn't a local file is refused during the call
        // itself, before any writing starts. The total is 2 because the first failure is still
        // counted.
        QCOMPARE(failed.size(), 2);
        QCOMPARE(exported.size(), 0);

        // A folder where the file should go: the write fails with a reason and the folder stays.
        QString error;
        QVERIFY(!ShareExport::writeFile(QStringLiteral("text"), m_dirs->dataHome(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(m_dirs->dataHome()).isDir());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
TUVO_TEST_MAIN(TestShareExport)
#include "tst_shareexport.moc"
