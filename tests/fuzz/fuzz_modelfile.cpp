// The check of a whisper.cpp model file over any bytes. The mel filters' values are never read, so where
// the input's header names 80 or 128 bands of 201 bins the harness puts that many zero bytes after it:
// within the fuzzer's length the input then reaches the vocabulary and the tensors' headers.
#include "FuzzCheck.h"
#include "Transcription/WhisperModelFile.h"

#include <QBuffer>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    constexpr qsizetype filtersAt = 12 * 4 + 2 * 4; // magic, 11 dimensions, then bands and bins
    if (bytes.size() >= filtersAt) {
        qint32 bands = 0, bins = 0;
        std::memcpy(&bands, bytes.constData() + filtersAt - 8, 4);
        std::memcpy(&bins, bytes.constData() + filtersAt - 4, 4);
        if ((bands == 80 || bands == 128) && bins == WhisperModelFile::kFilterBins)
            bytes.insert(filtersAt, QByteArray(qsizetype(bands) * bins * 4, '\0'));
    }
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    WhisperModelFile::Dimensions dimensions;
    dimensions.vocab = -1;
    const QString error = WhisperModelFile::check(file, &dimensions);
    if (error.isNull()) {
        // A file that passes holds every tensor of its dimensions, and nothing beyond them.
        qint64 data = 0;
        for (const WhisperModelFile::Tensor &tensor : WhisperModelFile::layout(dimensions))
            data += WhisperModelFile::dataBytes(tensor);
        FUZZ_CHECK(dimensions.vocab > 0);
        FUZZ_CHECK(data > 0 && data < bytes.size());
    } else {
        FUZZ_CHECK(dimensions.vocab == -1);
    }
    return 0;
}
