/*
 * Hashes text to a short base 36 string; empty text gives "45h", the start value itself.
 */
#include "Services/IDFactory.h"

QString IDFactory::djb2(QStringView text)
{
    quint64 h = 5381;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t scalar = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        h = h * 33 + scalar;
    }

    // A 64-bit value needs at most 13 base 36 digits. They come out lowest first, so the buffer
    // fills from its end.
    char digits[16];
    int at = int(sizeof digits);
    do {
        const int d = int(h % 36);
        digits[--at] = char(d < 10 ? '0' + d : 'a' + d - 10);
        h /= 36;
    } while (h != 0);
    return QString::fromLatin1(digits + at, qsizetype(sizeof digits) - at);
}
