#include "Services/Graphemes.h"

#include <memory>
#include <unicode/ubrk.h>

namespace {

// Printable ASCII and line feeds are one character per code unit, which covers most transcript lines
// and spares them the break iterator.
bool isSimple(QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || u > 0x7e)
            return false;
    }
    return true;
}

struct BreakIteratorCloser
{
    void operator()(UBreakIterator *it) const { ubrk_close(it); }
};

// Calls `visit` with the end offset of each grapheme until it returns false; gives the number visited.
template<class Visit> qsizetype walk(QStringView text, Visit visit)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> it(ubrk_open(
        UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()), &status));
    if (U_FAILURE(status))
        return 0;
    qsizetype n = 0;
    for (int32_t end = ubrk_next(it.get()); end != UBRK_DONE; end = ubrk_next(it.get())) {
        ++n;
        if (!visit(end))
            break;
    }
    return n;
}

} // namespace

qsizetype Graphemes::count(QStringView text)
{
    if (isSimple(text))
        return text.size();
    return walk(text, [](int32_t) { return true; });
}

QString Graphemes::prefix(QStringView text, qsizetype n)
{
    if (n <= 0)
        return {};
    if (isSimple(text))
        return text.left(n).toString();
    qsizetype cut = text.size();
    qsizetype seen = 0;
    walk(text, [&](int32_t end) {
        if (++seen < n)
            return true;
        cut = end;
        return false;
    });
    return text.left(cut).toString();
}
