#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Episode;
class ModelContext;
class QueueItem;

// The play queue's ordering rules over the store's QueueItem rows. The queue is every entry by ascending
// position; positions are spaced by 1000 so that later insertions fit between two entries. An entry is
// never moved in place: moving deletes it and inserts a new one. Every operation saves before it returns
// and says whether the save failed; a failed one leaves the queue as it was.
namespace PlayQueue {

struct Outcome
{
    bool changed = true; // false: nothing to do (the episode was already queued, or already the head)
    QString error; // why the save failed; empty once saved
    bool saved() const { return error.isEmpty(); }
};

QList<QueueItem *> load(ModelContext *ctx);
// The first `count` entries in queue order (all of them for -1).
QList<QueueItem *> first(ModelContext *ctx, int count);
QueueItem *existing(ModelContext *ctx, const QString &episodeID);

// Appends at the end; false when the episode is already queued.
Outcome enqueue(ModelContext *ctx, Episode *episode, const QString &reason, const QDateTime &now);
// Between the head and the entry after it (the midpoint rule).
Outcome playNext(ModelContext *ctx, Episode *episode, const QString &reason, const QDateTime &now);
// Right behind the head, keeping the batch's own order.
Outcome playNextBatch(ModelContext *ctx, const QList<Episode *> &episodes, const QString &reason, const QDateTime &now);
// Before the first entry, with the reason "manual"; nothing changes when the episode already heads it.
Outcome moveToHead(ModelContext *ctx, const QString &episodeID, const QDateTime &now);
// A list view's move: `to` is an offset in the list before the move; then every entry is renumbered.
Outcome reorder(ModelContext *ctx, const QList<int> &from, int to);
Outcome clear(ModelContext *ctx);
Outcome remove(ModelContext *ctx, const QString &episodeID);

} // namespace PlayQueue
