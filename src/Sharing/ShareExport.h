#pragma once

#include "Models/TimedLine.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

class Episode;

// What the share menu hands out for an episode: its link, the share-sheet texts, a Markdown line, and
// its transcript as a plain-text, Markdown or SubRip file. Stateless; QML reaches it as the
// `ShareExport` singleton. The share and file-name operations read records and run on the main thread;
// the format builders read only a snapshot and run anywhere.
class ShareExport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum TranscriptFormat { PlainText, Markdown, Srt };
    Q_ENUM(TranscriptFormat)

    // Exactly the values the formats read, copied on the main thread.
    struct Highlight
    {
        QString quote;
        double at = 0;
    };
    struct Snapshot
    {
        QString title;
        QDateTime pubDate;
        bool hasShow = false;
        QString showTitle;
        QString showHost;
        QString aiSummary;
        QStringList aiTakeaways;
        QList<double> aiTakeawayTimes; // parallel to aiTakeaways; -1 for a takeaway without time
        QList<Highlight> highlights; // in stored order
    };

    using QObject::QObject;

    // The landing link on the product's site, else the show's feed address, else an empty address.
    Q_INVOKABLE static QUrl shareURL(Episode *episode);
    // Leaves the clipboard as it was when there is no link.
    Q_INVOKABLE static void copyLinkToPasteboard(Episode *episode);
    Q_INVOKABLE static void copyMarkdownToPasteboard(Episode *episode);
    Q_INVOKABLE static QString shareSubject(Episode *episode);
    Q_INVOKABLE static QString shareBody(Episode *episode);
    Q_INVOKABLE static QString shareMarkdown(Episode *episode);
    // A new mail with the share subject and body, for the desktop's mail program.
    Q_INVOKABLE static QUrl shareMailURL(Episode *episode);

    static Snapshot snapshot(const Episode *episode);
    // `lines` in the order they are written (the episode's timedTranscript()).
    static QString exportText(TranscriptFormat format, const Snapshot &episode, const QList<TimedLine> &lines);

    // A file name without extension, proposed in the save dialog: the title without path separators,
    // "%", control characters or leading dots, cut to 80 characters; "transcript" when nothing is left.
    Q_INVOKABLE static QString suggestedFilename(Episode *episode);
    // Where the save dialog opens: the folder last saved to in this run, else the user's documents
    // folder, else the home folder.
    Q_INVOKABLE QUrl saveFolder() const;
    // The suggested name with the format's extension in `folder`.
    Q_INVOKABLE static QUrl proposedFile(const QUrl &folder, Episode *episode, ShareExport::TranscriptFormat format);
    // The file an accepted save dialog names: the name typed into the built-in dialog's own field, as a
    // path relative to its folder (or absolute), else the local file the dialog chose; with the
    // format's extension added when it does not end with it. An empty address when no file is named
    // (a folder, dots, an address that is not a local file).
    Q_INVOKABLE static QUrl chosenFile(
        const QUrl &folder, const QString &typedName, const QUrl &dialogFile, ShareExport::TranscriptFormat format);
    Q_INVOKABLE static QString fileExtension(TranscriptFormat format);
    // The save dialog's filter for the format, such as "Markdown (*.md)".
    Q_INVOKABLE static QString nameFilter(TranscriptFormat format);

    // Writes `text` as UTF-8 through a temporary file moved into place, so a failed write leaves no half
    // file behind. False with the reason in `error` on failure.
    static bool writeFile(const QString &text, const QString &path, QString *error);

    // Builds the transcript file off the main thread and writes it to the chosen local `file`; reports
    // with `exported` or `exportFailed` (a message meant for a toast) on the main thread. A written
    // file's folder is where the next save dialog opens.
    Q_INVOKABLE void exportTranscript(Episode *episode, ShareExport::TranscriptFormat format, const QUrl &file);

Q_SIGNALS:
    void exported(const QUrl &file);
    void exportFailed(const QString &message);

private:
    QUrl m_lastFolder;
};
