// Directory replies as they arrive: a search or lookup body and a chart body. Only shows with a feed
// address come back, and a reply that does not read gives a reason.
#include "Directory/ITunesService.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const DirectoryResult result = ITunesService::readSearchReply(body);
    FUZZ_CHECK(!result.error || result.podcasts.isEmpty());
    for (const ITunesPodcast &podcast : result.podcasts)
        FUZZ_CHECK(podcast.feedUrl.has_value());
    QString error;
    if (!ITunesService::readChartIds(body, &error))
        FUZZ_CHECK(!error.isEmpty());
    return 0;
}
