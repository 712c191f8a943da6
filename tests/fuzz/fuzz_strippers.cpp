// Both HTML strippers (the feed reader's and the display-time one) over any text. Neither makes a text
// longer, and text with neither "<" nor "&" passes the display stripper unchanged.
#include "Feeds/FeedText.h"
#include "FuzzCheck.h"
#include "Text/HTMLStripper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString feedText = FeedText::strip(html);
    FUZZ_CHECK(feedText.size() <= html.size());
    FUZZ_CHECK(feedText == feedText.trimmed());
    const QString shown = HTMLStripper::toPlainText(html);
    FUZZ_CHECK(shown.size() <= html.size());
    if (!html.contains(u'<') && !html.contains(u'&'))
        FUZZ_CHECK(shown == html);
    return 0;
}
