#pragma once

#include "Feeds/FeedResult.h"
#include "Platform/Clock.h"
#include "Platform/WebRequest.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;

// Podcast feeds: fetch through the shared (disk-cached) HTTP session, parse on a worker thread.
//
// Dates: an item without a readable date comes back with `hasPubDate` false and `pubDate` set to the time
// the reader reached it. Store code that refreshes known episodes should keep their stored date then.
namespace RSSService {

// A body larger than this once unpacked is refused, as is a fetch that takes longer than the second limit
// however steadily its bytes trickle in: far above any real feed, and together they bound what one
// broken or hostile feed can cost.
inline constexpr qint64 kMaxBodyBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxFetchMs = 5 * 60'000;

// GET with the feed Accept header, the cache's default policy and the limits above.
WebRequest feedRequest(const QUrl &url, Clock &clock = *Clock::system());

// Reads a whole feed document (see FeedReader::read for its failures). Pure and thread-safe; `clock`
// dates items without a readable date.
FeedResult parse(const QByteArray &document, const Clock &clock = *Clock::system());

// Fetches and parses `feedUrl`, used exactly as given; `done` runs on `context`'s thread, never
// synchronously and never after `context` is destroyed (which also aborts the request). Failures, before
// any request: invalidXML for text that is no address, unusableAddress for one that is not a web address
// (addresses come from directory replies and pasted text). Then tooLarge and tooSlow past the limits
// above, fetchFailed(status) for a status outside 200-299, the exchange's failure as Transport, and the
// reader's failures for a body that does not read.
void fetchAndParse(const QString &feedUrl, QObject *context, std::function<void(const FeedResult &)> done,
    Clock &clock = *Clock::system());

} // namespace RSSService
