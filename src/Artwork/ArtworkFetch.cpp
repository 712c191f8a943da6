/*
 * Fetches pictures by address, decodes them on a pool thread and puts them in the shared memory
 * cache. Requests for an address already under way join its Pending instead of starting another
 * download. The table of running fetches has no lock, so request and cancel belong on one thread.
 */
#include "Artwork/ArtworkFetch.h"

#include "Platform/Network.h"
#include "Platform/WebRequest.h"

#include <QAbstractNetworkCache>
#include <QHash>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QtConcurrent>

namespace {

struct Asker
{
    QPointer<QObject> who;
    ArtworkFetch::Done done;
};

// One address's fetch and those waiting for it; the context of its request and of its decode, so that
// deleting it aborts both.
struct Pending : QObject
{
    QUrl url;
    QList<Asker> askers;
};

QHash<QUrl, Pending *> &running()
{
    static QHash<QUrl, Pending *> fetches;
    return fetches;
}

void settle(Pending *pending, const std::optional<ImageMemoryCache::Decoded> &decoded)
{
    // Unlisted before the callbacks run, so one that asks for the same address again starts a
    // fresh fetch. Deletion is deferred because this runs inside the object's own continuation.
    running().remove(pending->url);
    const QList<Asker> askers = std::exchange(pending->askers, {});
    pending->deleteLater();
    for (const Asker &asker : askers)
        if (asker.who)
            asker.done(decoded);
}

void start(Pending *pending)
{
    WebRequest(pending->url).setMaxBytes(ArtworkFetch::kMaxBytes).get(pending, [pending](const WebReply &reply) {
        if (reply.failure)
            return settle(pending, std::nullopt);
        // The status is not looked at: whatever body came is tried as a picture.
        QtConcurrent::run(&ImageMemoryCache::decode, reply.body)
            .then(pending, [pending](const std::optional<ImageMemoryCache::Decoded> &decoded) {
                // An undecodable body is dropped from the network cache, or the next request could
                // be served it again.
                if (decoded)
                    ImageMemoryCache::shared().insert(pending->url, decoded->image, decoded->cost);
                else if (QAbstractNetworkCache *cache = Network::shared()->cache())
                    cache->remove(pending->url);
                settle(pending, decoded);
            });
    });
}

} // namespace

void ArtworkFetch::request(const QUrl &url, QObject *asker, Done done)
{
    Pending *&pending = running()[url];
    const bool fresh = !pending;
    if (fresh) {
        pending = new Pending;
        pending->url = url;
    }
    pending->askers.append({ asker, std::move(done) });
    if (fresh)
        start(pending);
}

void ArtworkFetch::cancel(const QUrl &url, QObject *asker)
{
    Pending *pending = running().value(url);
    if (!pending)
        return;
    // Askers already destroyed go too, so they can't keep a fetch alive.
    pending->askers.removeIf([asker](const Asker &a) { return !a.who || a.who == asker; });
    if (!pending->askers.isEmpty())
        return;
    running().remove(url);
    delete pending;
}
