/*
 * Picks the episode to feature and words the home page's greeting, date and summary. Setting a
 * context chooses at once; later saves reach onSaved, which chooses again when they touch a listed
 * field. Both ways end in choose, which signals only when the episode differs from the one held.
 * Moving a queue entry reads the queue from the context and hands the move to the store, so it
 * needs both.
 */
#include "Screens/Home/ListenNow.h"

#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Platform/Clock.h"
#include "Storage/FollowSaves.h"
#include "Storage/ModelContext.h"
#include "Stores/AppStore.h"
#include "Stores/PlayQueue.h"
#include "Text/Format.h"
#include "Text/HTMLStripper.h"

ListenNow::ListenNow(QObject *parent) : QObject(parent)
{
}

void ListenNow::setStore(AppStore *store)
{
    if (m_store == store)
        return;
    m_store = store;
    Q_EMIT storeChanged();
}

void ListenNow::setContext(ModelContext *context)
{
    if (!followSaves(m_context, context, this, &ListenNow::onSaved))
        return;
    Q_EMIT contextChanged();
    choose();
}

QString ListenNow::greetingFor(int hour)
{
    if (hour < 5)
        return QStringLiteral("Good night");
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour < 18)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString ListenNow::greeting() const
{
    // Without a store the system clock stands in, so a greeting can be given before one is set.
    const Clock *clock = m_store ? m_store->clock() : Clock::system();
    return greetingFor(clock->now().toLocalTime().time().hour());
}

QString ListenNow::greetingLine(const QString &greeting, const QString &name, const QColor &accent)
{
    QString shownName = name.toHtmlEscaped();
    // Escaping has to come first: the other way round, the ampersand of each non-breaking blank
    // would itself be escaped and show as text.
    shownName.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    return greeting.toHtmlEscaped() + tr(", ")
        + QStringLiteral("<i><font color=\"%1\">%2</font></i>").arg(accent.name(), shownName) + tr(".");
}

QString ListenNow::today() const
{
    const Clock *clock = m_store ? m_store->clock() : Clock::system();
    return Fmt::date(clock->now(), clock);
}

QString ListenNow::summaryOf(const Episode *episode)
{
    if (!episode)
        return {};
    // A null text is one never written; an empty one was written empty and is kept.
    const QString text = !episode->aiSummary().isNull() ? episode->aiSummary()
        : !episode->episodeDescription().isNull()       ? episode->episodeDescription()
                                                        : tr("Open the episode to download, transcribe, and analyze.");
    return HTMLStripper::toPlainText(text);
}

Episode *ListenNow::featuredIn(ModelContext *context)
{
    if (!context)
        return nullptr;
    const QList<QueueItem *> head = PlayQueue::first(context, 1);
    // A head entry without its episode leads to the fallbacks below, not to the next entry of the
    // queue.
    if (!head.isEmpty() && head.first()->episode())
        return head.first()->episode();
    const QString newestFirst = QStringLiteral("pubDate DESC, pk ASC");
    const QList<Episode *> inProgress
        = context->fetch<Episode>({ QStringLiteral("played > 0 AND played < 1"), {}, newestFirst, 1 });
    if (!inProgress.isEmpty())
        return inProgress.first();
    const QList<Episode *> newest = context->fetch<Episode>({ {}, {}, newestFirst, 1 });
    return newest.isEmpty() ? nullptr : newest.first();
}

void ListenNow::moveItem(const QString &episodeId, int delta)
{
    if (!m_store || !m_context)
        return;
    const QList<QueueItem *> queue = PlayQueue::load(m_context);
    qsizetype from = -1;
    for (qsizetype i = 0; i < queue.size() && from < 0; ++i)
        if (queue[i]->id() == episodeId)
            from = i;
    if (from < 0)
        return;
    // In a queue of three, moving index 1 down gives 2, handed on as 3; moving it up gives 0,
    // handed on as it is.
    const qsizetype to = from + delta;
    if (to < 0 || to >= queue.size())
        return;
    // A list move counts its destination before the move, so one place down is two places on.
    m_store->reorderQueue({ int(from) }, int(delta > 0 ? to + 1 : to));
}

void ListenNow::onSaved(const StoreChanges &changes)
{
    // The Episode fields are those featuredIn filters and sorts by. A query there that comes to
    // use another field needs it listed here too, or the choice goes stale after a save.
    if (changes.touches(&QueueItem::staticMetaObject, { "position", "episode" })
        || changes.touches(&Episode::staticMetaObject, { "played", "pubDate" }))
        choose();
}

void ListenNow::choose()
{
    Episode *next = featuredIn(m_context);
    if (next == m_featured)
        return;
    m_featured = next;
    Q_EMIT featuredChanged();
}
