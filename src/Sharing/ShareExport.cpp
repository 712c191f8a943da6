/*
 * Turns an episode into what leaves the app: a link, clipboard text, a mail draft, or a transcript
 * file in one of three formats. The share functions all build on shareURL and cope with a missing
 * link. An export first copies the episode into plain values, then formats and writes them on a
 * worker thread, and finally reports by signal on this object's thread. A successful export also
 * stores its folder, which saveFolder offers the next time.
 */
#include "Sharing/ShareExport.h"

#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Platform/Hosts.h"
#include "Text/Format.h"
#include "Text/Graphemes.h"
#include "Text/Seconds.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QtConcurrent>
#include <algorithm>

namespace {

// Counted in user-perceived characters, before the extension is added.
constexpr qsizetype kFilenameCap = 80;

// The product's site, the one address behind both the share link and the Markdown footer.
QString site()
{
    return Hosts::base(Hosts::current().website);
}

// An episode may have no show; callers get an empty string and leave the show out.
QString showTitle(const Episode *episode)
{
    return episode->show() ? episode->show()->title() : QString();
}

// Packs the episode's details into the link itself. They sit behind the "#", a part that browsers
// do not send to the server. An episode without an audio address gives an empty URL, which makes
// shareURL try the feed instead.
QUrl landingURL(const Episode *episode)
{
    if (episode->audioUrl().isEmpty())
        return {};
    QJsonObject payload {
        { QStringLiteral("a"), episode->audioUrl() },
        { QStringLiteral("t"), episode->title() },
        { QStringLiteral("v"), 1 },
    };
    if (const Show *show = episode->show()) {
        if (!show->artworkUrl().isEmpty())
            payload.insert(QStringLiteral("i"), show->artworkUrl());
        if (!show->title().isEmpty())
            payload.insert(QStringLiteral("p"), show->title());
    }
    // Keys come out sorted; the landing page expects "/" escaped inside strings, and a "/" can only occur
    // inside one.
    QByteArray json = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    json.replace("/", "\\/");
    // This alphabet has no "+" or "/", and the "=" padding is dropped, so the data needs no
    // percent-encoding in the link.
    const QByteArray encoded = json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QUrl url(site() + QLatin1String("/e/#d=") + QString::fromLatin1(encoded), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

// Fully encoded, so spaces and non-ASCII letters cannot break the link where it is pasted into
// plain text or Markdown.
QString linkText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

void putOnClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

// Hours appear only from 3600 seconds on: 75 gives "01:15" and 3725 gives "1:02:05".
QString timeStamp(double seconds)
{
    const qint64 n = Seconds::whole(seconds);
    if (n < 3600)
        return QString::asprintf("%02lld:%02lld", (n % 3600) / 60, n % 60);
    return QString::asprintf("%lld:%02lld:%02lld", n / 3600, (n % 3600) / 60, n % 60);
}

// Milliseconds are cut, not rounded, so 1.9996 ends in ",999" and cannot spill into a four-digit
// 1000. 3661.5 gives "01:01:01,500".
QString srtTime(double seconds)
{
    const double clamped = Seconds::clamped(seconds);
    const qint64 n = static_cast<qint64>(clamped);
    const qint64 ms = static_cast<qint64>((clamped - static_cast<double>(n)) * 1000);
    return QString::asprintf("%02lld:%02lld:%02lld,%03lld", n / 3600, (n % 3600) / 60, n % 60, ms);
}

QString plainTextExport(const ShareExport::Snapshot &episode, const QList<ShareExport::Line> &lines)
{
    QString out = episode.title + u'\n';
    // The date shares the show's line, so without a show only the title stands above the
    // transcript.
    if (episode.hasShow)
        out += episode.showTitle + QStringLiteral(" · ") + Fmt::date(episode.pubDate) + u'\n';
    out += u'\n';
    for (const ShareExport::Line &line : lines)
        out += u'[' + timeStamp(line.t) + QLatin1String("] ") + line.text + u'\n';
    return out;
}

QString markdownExport(const ShareExport::Snapshot &episode, const QList<ShareExport::Line> &lines)
{
    QString out = QLatin1String("# ") + episode.title + QLatin1String("\n\n");
    if (episode.hasShow) {
        out += QLatin1String("**") + episode.showTitle + QStringLiteral("** · ") + Fmt::date(episode.pubDate);
        if (!episode.showHost.isEmpty())
            out += QStringLiteral(" · ") + episode.showHost;
        out += QLatin1String("\n\n");
    }
    if (!episode.aiSummary.isEmpty())
        out += QLatin1String("## Summary\n\n") + episode.aiSummary + QLatin1String("\n\n");
    if (!episode.aiTakeaways.isEmpty()) {
        out += QLatin1String("## Takeaways\n\n");
        for (qsizetype i = 0; i < episode.aiTakeaways.size(); ++i) {
            out += QLatin1String("- ") + episode.aiTakeaways.at(i);
            // Times run parallel to the takeaways, but the list may be shorter, and a negative
            // entry means no time. Either way the takeaway is written without a stamp.
            if (i < episode.aiTakeawayTimes.size() && episode.aiTakeawayTimes.at(i) >= 0)
                out += QLatin1String(" _(") + timeStamp(episode.aiTakeawayTimes.at(i)) + QLatin1String(")_");
            out += u'\n';
        }
        out += u'\n';
    }
    out += QLatin1String("## Transcript\n\n");
    // The empty line after each entry makes it a Markdown paragraph of its own; a single line feed
    // would run them together.
    for (const ShareExport::Line &line : lines)
        out += QLatin1String("**[") + timeStamp(line.t) + QLatin1String("]** ") + line.text + QLatin1String("\n\n");
    if (!episode.highlights.isEmpty()) {
        // The snapshot is const, so a copy is sorted. The stable sort keeps highlights with the
        // same time in their stored order.
        QList<ShareExport::Highlight> highlights = episode.highlights;
        std::stable_sort(
            highlights.begin(), highlights.end(), [](const auto &a, const auto &b) { return a.at < b.at; });
        out += QLatin1String("## Highlights\n\n");
        for (const ShareExport::Highlight &highlight : highlights)
            out += QLatin1String("> ") + highlight.quote + QStringLiteral("\n> — ") + timeStamp(highlight.at)
                + QLatin1String("\n\n");
    }
    out += QLatin1String("---\n\n_Generated by [tuvo](") + site()
        + QStringLiteral(") — local-first podcast transcripts on Linux._\n");
    return out;
}

// Lines carry only a start time, so each end is derived: the next line's start, but at most 8
// seconds on, and 3 seconds for the last line. Starts of 10, 12 and 40 give 10 to 12, 12 to 20 and
// 40 to 43. The lines must come in time order, or an end could fall before its start.
QString srtExport(const QList<ShareExport::Line> &lines)
{
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Clamped before the arithmetic, so a bad time cannot turn its neighbour's end into nonsense.
        const double start = Seconds::clamped(lines.at(i).t);
        const double end = i + 1 < lines.size() ? std::min(start + 8, Seconds::clamped(lines.at(i + 1).t)) : start + 3;
        out += QString::number(i + 1) + u'\n' + srtTime(start) + QLatin1String(" --> ") + srtTime(end) + u'\n'
            + lines.at(i).text + QLatin1String("\n\n");
    }
    return out;
}

} // namespace

// Gives the landing link, else the show's feed address, else an empty URL. Callers must test
// isValid before using the result, and may pass a null episode.
QUrl ShareExport::shareURL(Episode *episode)
{
    if (!episode)
        return {};
    const QUrl landing = landingURL(episode);
    if (landing.isValid())
        return landing;
    if (const Show *show = episode->show()) {
        const QUrl feed(show->feedUrl(), QUrl::StrictMode);
        if (feed.isValid())
            return feed;
    }
    return {};
}

void ShareExport::copyLinkToPasteboard(Episode *episode)
{
    // Without a link the clipboard keeps what it held.
    const QUrl url = shareURL(episode);
    if (url.isValid())
        putOnClipboard(linkText(url));
}

void ShareExport::copyMarkdownToPasteboard(Episode *episode)
{
    if (episode)
        putOnClipboard(shareMarkdown(episode));
}

QString ShareExport::shareSubject(Episode *episode)
{
    if (!episode)
        return {};
    const QString show = showTitle(episode);
    return show.isEmpty() ? episode->title() : episode->title() + QStringLiteral(" — ") + show;
}

// The address names no recipient, which is left to the user. A null episode gives an empty subject
// and body.
QUrl ShareExport::shareMailURL(Episode *episode)
{
    QUrlQuery query;
    // Fully encoded, so an "&" or "#" in a title cannot end the subject or the body early.
    query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(QUrl::toPercentEncoding(shareSubject(episode))));
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(shareBody(episode))));
    QUrl url(QStringLiteral("mailto:"));
    // The query is already encoded at this point, so strict parsing can take it as it stands.
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QString ShareExport::shareBody(Episode *episode)
{
    if (!episode)
        return {};
    // The subject opens the body too, so the text still names the episode when the mail program
    // drops the subject.
    QStringList lines { shareSubject(episode), Fmt::date(episode->pubDate()) };
    const QUrl url = shareURL(episode);
    if (url.isValid())
        lines.append(linkText(url));
    lines.append(QString());
    lines.append(QStringLiteral("via tuvo · ") + site());
    return lines.join(u'\n');
}

QString ShareExport::shareMarkdown(Episode *episode)
{
    if (!episode)
        return {};
    const QUrl url = shareURL(episode);
    // The title becomes the link's text, or plain bold when there is nothing to link to.
    QString out = url.isValid() ? u'[' + episode->title() + QLatin1String("](") + linkText(url) + u')'
                                : QLatin1String("**") + episode->title() + QLatin1String("**");
    const QString show = showTitle(episode);
    if (!show.isEmpty())
        out += QStringLiteral(" — ") + show;
    out += QStringLiteral(" · ") + Fmt::date(episode->pubDate());
    out += QStringLiteral(" · _via [tuvo](") + site() + QLatin1String(")_");
    return out;
}

// Copies what the exporters need, so that the worker thread does not touch live model objects.
// Call it on the thread that uses the models, and with a non-null episode: neither this function
// nor lines checks.
ShareExport::Snapshot ShareExport::snapshot(const Episode *episode)
{
    Snapshot snapshot;
    snapshot.title = episode->title();
    snapshot.pubDate = episode->pubDate();
    if (const Show *show = episode->show()) {
        // Kept apart from the title, so a show with an empty title still differs from no show at
        // all.
        snapshot.hasShow = true;
        snapshot.showTitle = show->title();
        snapshot.showHost = show->host();
    }
    snapshot.aiSummary = episode->aiSummary();
    snapshot.aiTakeaways = episode->aiTakeaways();
    snapshot.aiTakeawayTimes = episode->aiTakeawayTimes();
    // The leading "::" picks the model class; without it the name would mean the plain struct
    // nested in ShareExport.
    for (const ::Highlight *highlight : episode->highlights())
        snapshot.highlights.append({ highlight->quote(), highlight->at() });
    return snapshot;
}

QList<ShareExport::Line> ShareExport::lines(const Episode *episode)
{
    QList<Line> lines;
    for (const TranscriptLineModel *line : episode->sortedTranscriptLines())
        lines.append({ line->t(), line->text() });
    return lines;
}

// Works from its arguments alone, which lets exportTranscript call it on a worker thread.
// Subtitles have no place for the episode's details, so that format takes only the lines.
QString ShareExport::exportText(TranscriptFormat format, const Snapshot &episode, const QList<Line> &lines)
{
    switch (format) {
    case PlainText:
        return plainTextExport(episode, lines);
    case Markdown:
        return markdownExport(episode, lines);
    case Srt:
        return srtExport(lines);
    }
    // Reaching this is undefined behaviour. A new format needs a case here, in fileExtension and
    // in nameFilter.
    Q_UNREACHABLE();
}

// Cleans first and caps last, so the cap counts the characters that remain. "..What/Why?" becomes
// "..What-Why-" and then "What-Why-". A null episode, or a title of dots and spaces only, falls
// back to "transcript".
QString ShareExport::suggestedFilename(Episode *episode)
{
    QString name = episode ? episode->title() : QString();
    // Beside the characters no file name should hold: "%", which a file address would decode, and
    // control characters such as line breaks inside a feed's title.
    for (QChar reserved : QStringView(u"/\\:?*|\"%"))
        name.replace(reserved, u'-');
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    // Runs after control characters became spaces, so line breaks at either end of a title go too.
    name = name.trimmed();
    // A leading dot would hide the file, and dots alone would name a folder.
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'.' || name[start].isSpace()))
        ++start;
    name = Graphemes::prefix(QStringView(name).sliced(start), kFilenameCap);
    return name.isEmpty() ? QStringLiteral("transcript") : name;
}

// The remembered folder is checked on each call, as it may have been deleted or unmounted since.
// Documents comes next, and the home folder last.
QUrl ShareExport::saveFolder() const
{
    if (QFileInfo(m_lastFolder.toLocalFile()).isDir())
        return m_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

QUrl ShareExport::proposedFile(const QUrl &folder, Episode *episode, TranscriptFormat format)
{
    // The suggested name holds no "/", so the result stays directly inside the folder.
    return QUrl::fromLocalFile(
        QDir(folder.toLocalFile()).filePath(suggestedFilename(episode) + u'.' + fileExtension(format)));
}

// A typed name wins over the file picked in the dialog. An empty URL means that neither names a
// file, and exportTranscript has a message of its own for that case.
QUrl ShareExport::chosenFile(
    const QUrl &folder, const QString &typedName, const QUrl &dialogFile, TranscriptFormat format)
{
    QString path;
    if (!typedName.isEmpty()) {
        // What the user typed is a path, never an address: "%2F" stays three characters of the name.
        const QString last = typedName.section(u'/', -1);
        // Rejects names that end in a folder, such as "notes/" or "..", since no file could be
        // written there.
        if (last.isEmpty() || last == u'.' || last == QLatin1String("..") || !folder.isLocalFile())
            return {};
        // A typed absolute path replaces the folder, while a relative one is joined to it.
        // "old/../talk" in "/docs" becomes "/docs/talk".
        path = QDir::cleanPath(QDir(folder.toLocalFile()).filePath(typedName));
    } else if (dialogFile.isLocalFile() && !QFileInfo(dialogFile.toLocalFile()).isDir()) {
        path = dialogFile.toLocalFile();
    } else {
        return {};
    }
    // Only the chosen format's extension counts: "Talk.SRT" stays as it is, while "talk.v2"
    // becomes "talk.v2.srt".
    const QString extension = u'.' + fileExtension(format);
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    return QUrl::fromLocalFile(path);
}

// Without the dot, which callers add themselves.
QString ShareExport::fileExtension(TranscriptFormat format)
{
    switch (format) {
    case PlainText:
        return QStringLiteral("txt");
    case Markdown:
        return QStringLiteral("md");
    case Srt:
        return QStringLiteral("srt");
    }
    Q_UNREACHABLE();
}

// Qt's file dialogs filter by the pattern in brackets, so it must agree with fileExtension.
QString ShareExport::nameFilter(TranscriptFormat format)
{
    switch (format) {
    case PlainText:
        return QStringLiteral("Plain text (*.txt)");
    case Markdown:
        return QStringLiteral("Markdown (*.md)");
    case Srt:
        return QStringLiteral("SubRip subtitles (*.srt)");
    }
    Q_UNREACHABLE();
}

bool ShareExport::writeFile(const QString &text, const QString &path, QString *error)
{
    // Writes to a temporary file that takes the target's place only on commit. If opening, writing
    // or committing fails, a file already at that path keeps its old content.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Starts the export and returns at once; the outcome arrives as exported or exportFailed. Bad
// input is reported by signal before any work starts.
void ShareExport::exportTranscript(Episode *episode, ShareExport::TranscriptFormat format, const QUrl &file)
{
    const QString name = file.fileName();
    // Tested before isLocalFile, which an empty URL would fail as well, so that the user gets the
    // more fitting message.
    if (file.isEmpty()) {
        emit exportFailed(QStringLiteral("Couldn't save: the name given is not a file name."));
        return;
    }
    if (!episode || !file.isLocalFile()) {
        emit exportFailed(
            QStringLiteral("Couldn't save \"%1\": only files on this computer can be written.").arg(name));
        return;
    }
    // The models are read here, before the worker starts; the worker gets copies and is unaffected
    // by later changes to the episode.
    const Snapshot values = snapshot(episode);
    const QList<Line> sorted = lines(episode);
    const QString path = file.toLocalFile();
    QtConcurrent::run([=] {
        QString error;
        // An empty string stands for success, and the continuation below relies on that.
        return writeFile(exportText(format, values, sorted), path, &error) ? QString() : error;
    }).then(this, [this, file, name, path](const QString &error) {
        if (error.isEmpty()) {
            // Stored on success only, so a folder that could not be written to is not offered next
            // time.
            m_lastFolder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
            emit exported(file);
        } else {
            emit exportFailed(QStringLiteral("Couldn't save \"%1\": %2").arg(name, error));
        }
    });
}
