// The feed reader over any bytes: it must not crash, and what it returns must keep its promises.
#include "Feeds/RSSService.h"
#include "FuzzCheck.h"
#include "Text/Seconds.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FeedResult result = RSSService::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(result.feed.has_value() != result.error.has_value());
    const auto &feed = result.feed;
    if (!feed)
        return 0;
    FUZZ_CHECK(!feed->show.title.isEmpty());
    for (const ParsedEpisode &episode : feed->episodes) {
        FUZZ_CHECK(!episode.audioUrl.isEmpty() && !episode.guid.isEmpty());
        FUZZ_CHECK(std::isfinite(episode.duration) && episode.duration >= 0 && episode.duration <= Seconds::kMax);
        FUZZ_CHECK(!episode.audioSize || *episode.audioSize >= 0);
        FUZZ_CHECK(episode.pubDate.isValid());
    }
    return 0;
}
