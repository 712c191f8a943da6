#pragma once

#include "ListModels/TranscriptSearchModel.h"
#include "Screens/Discovery/MatchListModel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Clock;

// The search page's matches in the library for one text: shows by title or host, episodes by title or
// description (as shown, newest first, at most 40), highlights by quote (newest first), all ignoring
// case, and transcript lines ignoring case and accents (by time, at most 60). The lists are live: records
// added, changed or removed show up without a new search. A new text waits until it has stood for
// 280 ms, so typing runs no search per keystroke; the first text is searched at once. Main thread only.
class LibrarySearch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ModelContext *context READ context WRITE setContext NOTIFY contextChanged FINAL)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    // The text searched: the query that stood, trimmed and lower-cased.
    Q_PROPERTY(QString key READ key NOTIFY keyChanged FINAL)
    Q_PROPERTY(RecordListModel *shows READ shows CONSTANT FINAL)
    Q_PROPERTY(RecordListModel *episodes READ episodes CONSTANT FINAL)
    Q_PROPERTY(RecordListModel *highlights READ highlights CONSTANT FINAL)
    Q_PROPERTY(RecordListModel *lines READ lines CONSTANT FINAL)
    Q_PROPERTY(int total READ total NOTIFY totalChanged FINAL)

public:
    static constexpr int settleMs = 280;
    static constexpr int episodeLimit = 40;
    static constexpr int lineLimit = 60;

    explicit LibrarySearch(QObject *parent = nullptr);
    // For tests: a clock of their own.
    explicit LibrarySearch(Clock *clock, QObject *parent = nullptr);
    ~LibrarySearch() override;

    ModelContext *context() const { return m_context; }
    void setContext(ModelContext *context);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString key() const { return m_key; }
    RecordListModel *shows() { return &m_shows; }
    RecordListModel *episodes() { return &m_episodes; }
    RecordListModel *highlights() { return &m_highlights; }
    RecordListModel *lines() { return &m_lines; }
    int total() const;

    // `text` as styled text with the first occurrence of `key` (case ignored) in `accent` and bold; the
    // text itself is escaped, so nothing in it is read as markup.
    Q_INVOKABLE static QString marked(const QString &text, const QString &key, const QColor &accent);

Q_SIGNALS:
    void contextChanged();
    void queryChanged();
    void keyChanged();
    void totalChanged();

private:
    void settle(const QString &query);

    Clock *m_clock;
    QPointer<ModelContext> m_context;
    QString m_query;
    QString m_key;
    bool m_started = false;
    int m_timer = -1;
    MatchListModel m_shows;
    MatchListModel m_episodes;
    MatchListModel m_highlights;
    TranscriptSearchModel m_lines;
};
