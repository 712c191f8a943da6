/*
 * Keeps the play queue as stored entries ordered by a numeric position, one looked up per episode
 * id. Positions are normally 1000 apart, so an entry can be put between two others without
 * renumbering; they may also go negative. An operation reads the neighbours it needs, removes or
 * inserts entries and ends in one save, whose error text it returns. When there is nothing to do
 * it returns early without saving.
 */
#include "Stores/PlayQueue.h"

#include "Models/Episode.h"
#include "Models/QueueItem.h"
#include "Storage/ModelContext.h"

#include <QSet>
#include <optional>

namespace {

constexpr qint64 kSpacing = 1000;

void insertEntry(ModelContext *ctx, const QString &id, qint64 position, const QString &reason, const QDateTime &now,
    Episode *episode)
{
    auto *item = new QueueItem(id, position, reason, now);
    item->setEpisode(episode);
    ctx->insert(item);
}

PlayQueue::Outcome saved(ModelContext *ctx)
{
    PlayQueue::Outcome outcome;
    // The return value of save() is dropped; callers learn of a failure from the error text.
    ctx->save(&outcome.error);
    return outcome;
}

// Reads the queue as if the entry `id` were already removed; nullopt means that no other entry
// follows from that index on.
std::optional<qint64> firstPositionWithout(const QList<QueueItem *> &items, qsizetype from, const QString &id)
{
    for (qsizetype i = from; i < items.size(); ++i)
        if (items[i]->id() != id)
            return items[i]->position();
    return std::nullopt;
}

} // namespace

namespace PlayQueue {

QList<QueueItem *> load(ModelContext *ctx)
{
    // The count of -1 asks for the whole queue, on which reorder() and clear() rely.
    return first(ctx, -1);
}

QList<QueueItem *> first(ModelContext *ctx, int count)
{
    return ctx->fetch<QueueItem>({ {}, {}, QueueItem::queueOrder(), count });
}

QueueItem *existing(ModelContext *ctx, const QString &episodeID)
{
    return ctx->fetchById<QueueItem>(episodeID);
}

Outcome enqueue(ModelContext *ctx, Episode *episode, const QString &reason, const QDateTime &now)
{
    // An episode already queued keeps its place and its reason.
    if (existing(ctx, episode->id()))
        return { false, {} };
    const QList<QueueItem *> last = ctx->fetch<QueueItem>({ {}, {}, QStringLiteral("position DESC"), 1 });
    // An empty queue starts at 1000; behind a last entry at 3000 the new one gets 4000.
    const qint64 position = last.isEmpty() ? kSpacing : last.first()->position() + kSpacing;
    insertEntry(ctx, episode->id(), position, reason, now, episode);
    return saved(ctx);
}

Outcome playNext(ModelContext *ctx, Episode *episode, const QString &reason, const QDateTime &now)
{
    const QString id = episode->id();
    // Only the first three entries matter: the episode's own entry may be one of them.
    const QList<QueueItem *> snapshot = first(ctx, 3);
    // When the episode itself heads the queue, head and next are the same entry, so it lands behind it.
    const std::optional<qint64> head = firstPositionWithout(snapshot, 0, id);
    // Both positions are read before the episode's own entry is removed. With X at the head, then
    // B at 1000 and C, index 0 skips X and finds B, and index 1 finds B too.
    const std::optional<qint64> next = firstPositionWithout(snapshot, 1, id);
    if (QueueItem *own = existing(ctx, id))
        ctx->remove(own);

    // Stays 0 when the queue is empty or holds just this episode.
    qint64 position = 0;
    if (head && !next) {
        position = *head + kSpacing;
    } else if (head && next) {
        const qint64 mid = (*head + *next) / 2; // C++ division truncates toward zero
        // Between 0 and 1000 the entry gets 500. When both are 1000 the middle equals the head,
        // and 1001 puts it behind.
        position = mid == *head ? *head + 1 : mid;
    }
    insertEntry(ctx, id, position, reason, now, episode);
    return saved(ctx);
}

Outcome playNextBatch(ModelContext *ctx, const QList<Episode *> &episodes, const QString &reason, const QDateTime &now)
{
    if (episodes.isEmpty())
        return { false, {} };
    QSet<QString> batchIDs;
    for (Episode *episode : episodes)
        batchIDs.insert(episode->id());

    for (const QString &id : std::as_const(batchIDs))
        if (QueueItem *item = existing(ctx, id))
            ctx->remove(item);
    // Removals reach the file at once, so the head is now the first entry not in the batch.
    const QList<QueueItem *> head = first(ctx, 1);
    // The batch's last episode goes right behind the head; the batch keeps its own order behind it.
    qint64 position = head.isEmpty() ? 0 : head.first()->position();
    for (qsizetype i = episodes.size() - 1; i >= 0; --i)
        insertEntry(ctx, episodes[i]->id(), ++position, reason, now, episodes[i]);
    return saved(ctx);
}

Outcome moveToHead(ModelContext *ctx, const QString &episodeID, const QDateTime &now)
{
    const QList<QueueItem *> head = first(ctx, 1);
    const qint64 headPosition = head.isEmpty() ? 0 : head.first()->position();
    if (QueueItem *own = existing(ctx, episodeID)) {
        // Already at the front, so the entry keeps its position, reason and time.
        if (own->position() == headPosition)
            return { false, {} };
        ctx->remove(own);
    }
    // The new entry goes 1000 below the old head, so no other entry has to move: with the head at
    // 0 it gets -1000.
    insertEntry(
        ctx, episodeID, headPosition - kSpacing, QStringLiteral("manual"), now, ctx->fetchById<Episode>(episodeID));
    return saved(ctx);
}

Outcome reorder(ModelContext *ctx, const QList<int> &from, int to)
{
    const QList<QueueItem *> queue = load(ctx);
    // `from` and `to` are indexes in the queue as it was before the move. A set ignores
    // duplicates, and indexes outside the queue match nothing.
    const QSet<int> sources(from.begin(), from.end());
    QList<QueueItem *> moved;
    QList<QueueItem *> rest;
    qsizetype insertAt = 0;
    for (qsizetype i = 0; i < queue.size(); ++i) {
        if (sources.contains(int(i))) {
            moved.append(queue[i]);
        } else {
            // Counts only the entries that stay and lie before `to`, which corrects the target for
            // those taken out. For A, B, C, D with `from` 0 and `to` 3, B and C count, so A goes
            // in at 2: B, C, A, D. A `to` past the end appends.
            if (i < to)
                ++insertAt;
            rest.append(queue[i]);
        }
    }
    for (qsizetype i = 0; i < moved.size(); ++i)
        rest.insert(insertAt + i, moved[i]);
    // Renumbers the whole queue to 0, 1000, 2000 and so on, which also restores gaps that earlier
    // insertions had narrowed.
    for (qsizetype i = 0; i < rest.size(); ++i)
        rest[i]->setPosition(qint64(i) * kSpacing);
    return saved(ctx);
}

Outcome clear(ModelContext *ctx)
{
    for (QueueItem *item : load(ctx))
        ctx->remove(item);
    return saved(ctx);
}

Outcome remove(ModelContext *ctx, const QString &episodeID)
{
    QueueItem *own = existing(ctx, episodeID);
    if (!own)
        return { false, {} };
    ctx->remove(own);
    return saved(ctx);
}

} // namespace PlayQueue
