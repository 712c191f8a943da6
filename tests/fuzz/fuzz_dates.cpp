// The feed date and duration readers over any text, so that every form they hand to ICU is searched.
#include "Feeds/FeedDates.h"
#include "FuzzCheck.h"
#include "Text/Seconds.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto date = FeedDates::parseDate(text)) {
        FUZZ_CHECK(date->isValid() && date->timeSpec() == Qt::UTC);
        // Four-digit years, moved at most a day by the zone.
        FUZZ_CHECK(date->date().year() >= -1 && date->date().year() <= 10000);
    }
    const double duration = FeedDates::parseDuration(text);
    FUZZ_CHECK(std::isfinite(duration) && duration >= 0 && duration <= Seconds::kMax);
    return 0;
}
