// The chapter finder over any description. The first byte picks the episode length (0 to 255 minutes).
#include "FuzzCheck.h"
#include "Text/ChapterParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const double duration = data[0] * 60.0;
    const QString description = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QList<Chapter> chapters = ChapterParser::computeChapters(description, duration);
    for (qsizetype i = 1; i < chapters.size(); ++i)
        FUZZ_CHECK(chapters[i - 1].t <= chapters[i].t);
    return 0;
}
