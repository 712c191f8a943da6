/*
 * Takes the text as it is typed and turns it into one search over four lists. setQuery stores the
 * text and, after the first call, leaves the search to a timer on the clock; settle then gives the
 * text to the lists and publishes the key. The lists report their own changes: countChanged of
 * each is passed on as totalChanged, and total() adds up the rows when asked. At most one timer is
 * pending, and m_timer is -1 when there is none.
 */
#include "Screens/Discovery/LibrarySearch.h"

#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Platform/Clock.h"

LibrarySearch::LibrarySearch(QObject *parent) : LibrarySearch(nullptr, parent)
{
}

LibrarySearch::LibrarySearch(Clock *clock, QObject *parent)
    : QObject(parent),
      m_clock(clock ? clock : Clock::system()),
      m_shows(Show::staticMetaObject, { QStringLiteral("title"), QStringLiteral("host") },
          { "title", "host", "addedAt" }, QStringLiteral("addedAt DESC"), -1),
      m_episodes(Episode::staticMetaObject,
          { QStringLiteral("title"), QStringLiteral("tuvo_visible(episodeDescription)") },
          { "title", "episodeDescription", "pubDate" }, QStringLiteral("pubDate DESC"), episodeLimit),
      m_highlights(Highlight::staticMetaObject, { QStringLiteral("quote") }, { "quote", "createdAt" },
          QStringLiteral("createdAt DESC"), -1)
{
    m_lines.setLimit(lineLimit);
    for (RecordListModel *list : { shows(), episodes(), highlights(), lines() })
        connect(list, &RecordListModel::countChanged, this, &LibrarySearch::totalChanged);
}

LibrarySearch::~LibrarySearch()
{
    if (m_timer >= 0)
        m_clock->cancel(m_timer);
}

void LibrarySearch::setContext(ModelContext *context)
{
    if (m_context == context)
        return;
    m_context = context;
    for (RecordListModel *list : { shows(), episodes(), highlights(), lines() })
        list->setContext(context);
    Q_EMIT contextChanged();
}

void LibrarySearch::setQuery(const QString &query)
{
    // m_query starts out empty, so without the m_started test a first empty query would count as
    // unchanged and never settle.
    if (m_started && m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    // Only the latest text may settle: with one text at 0 ms and another at 200 ms, the search
    // runs once, at 480 ms.
    if (m_timer >= 0)
        m_clock->cancel(std::exchange(m_timer, -1));
    if (!m_started) {
        m_started = true;
        settle(query);
        return;
    }
    m_timer = m_clock->schedule(settleMs, this, [this, query] {
        // The timer has fired, so its id is forgotten before anything can try to cancel it.
        m_timer = -1;
        settle(query);
    });
}

void LibrarySearch::settle(const QString &query)
{
    const QString key = query.trimmed().toLower();
    m_shows.setKey(key);
    m_episodes.setKey(key);
    m_highlights.setKey(key);
    // The lines get the trimmed text with its case kept: " Tea " gives the key "tea" but the text
    // "Tea" here.
    m_lines.setText(query.trimmed());
    if (m_key != key) {
        m_key = key;
        Q_EMIT keyChanged();
    }
}

int LibrarySearch::total() const
{
    return m_shows.rowCount() + m_episodes.rowCount() + m_highlights.rowCount() + m_lines.rowCount();
}

QString LibrarySearch::marked(const QString &text, const QString &key, const QColor &accent)
{
    const qsizetype at = key.isEmpty() ? -1 : text.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text.toHtmlEscaped();
    // The match is found in the raw text and the three pieces are escaped one by one, so a key
    // like "amp" can't match inside an entity. "Big Tea" with the key "tea" has at = 4 and splits
    // into "Big ", "Tea" and "".
    return text.first(at).toHtmlEscaped() + QStringLiteral("<font color=\"%1\"><b>").arg(accent.name())
        + text.sliced(at, key.size()).toHtmlEscaped() + QStringLiteral("</b></font>")
        + text.sliced(at + key.size()).toHtmlEscaped();
}
