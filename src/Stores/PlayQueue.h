#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Episode;
class ModelContext;
class QueueItem;

// The play queue's ordering rules over the store's QueueItem rows. The queue is every entry by ascending
// position; positions are spaced by 1000 so that later insertions fit between two entries. An entry is
// never moved in place: moving deletes it and inserts a new one. Every operation saves before it returns.
namespace PlayQueue {

QList<QueueItem *> load(ModelContext *ctx);
// The first `count` entries in queue order (all of them for -1).
QList<QueueItem *> first(ModelContext *ctx, int count);
QueueItem *existing(ModelContext *ctx, const QString &episodeID);

// Appends at the end; false when the episode is already queued.
bool enqueue(ModelContext *ctx, Episode *episode, const QString &reason, const QDateTime &now);
// Between the head and the entry after it (the midpoint rule).
void playNext(ModelContext *ctx, Episode *episode, const QString &reason, const QDateTime &now);
// Right behind the head, keeping the batch's own order.
void playNextBatch(ModelContext *ctx, const QList<Episode *> &episodes, const QString &reason, const QDateTime &now);
// Before the first entry, with the reason "manual"; nothing changes when the episode already heads it.
void moveToHead(ModelContext *ctx, const QString &episodeID, const QDateTime &now);
// A list view's move: `to` is an offset in the list before the move; then every entry is renumbered.
void reorder(ModelContext *ctx, const QList<int> &from, int to);
void clear(ModelContext *ctx);
void remove(ModelContext *ctx, const QString &episodeID);

} // namespace PlayQueue
