#include "Text/Graphemes.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace {

// Building a break iterator loads ICU's rules, so each thread keeps one.
icu::BreakIterator *characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// Calls `visit` with each character of `text` in order until it returns false.
template<typename Visit> void forEachCharacter(QStringView text, Visit visit)
{
    if (text.isEmpty())
        return;
    icu::BreakIterator *it = characterIterator();
    // The iterator reads `text` in place while this call runs: handed a string instead, ICU copies it
    // whole first, however little of it is walked.
    UErrorCode status = U_ZERO_ERROR;
    UText *place
        = it ? utext_openUChars(nullptr, reinterpret_cast<const UChar *>(text.utf16()), text.size(), &status) : nullptr;
    if (place && U_SUCCESS(status))
        it->setText(place, status);
    const std::unique_ptr<UText, UText *(*)(UText *)> closer(place, utext_close);
    if (!place || U_FAILURE(status)) {
        // Without ICU's rules, fall back to code points rather than fail.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n
                = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            if (!visit(text.mid(i, n)))
                return;
            i += n;
        }
        return;
    }
    for (qsizetype at = 0; at < text.size();) {
        // Between two ASCII characters there is always a boundary, except inside CR LF; everything that
        // can join a cluster lies outside ASCII. That spares ICU the bulk of Latin text.
        const bool ascii = text.at(at).unicode() < 0x80 && text.at(at) != u'\r';
        const qsizetype next = ascii && (at + 1 == text.size() || text.at(at + 1).unicode() < 0x80)
            ? at + 1
            : qsizetype(it->following(int32_t(at)));
        if (!visit(text.sliced(at, next - at)))
            return;
        at = next;
    }
}

} // namespace

QList<QStringView> Graphemes::split(QStringView text)
{
    QList<QStringView> out;
    out.reserve(text.size());
    forEachCharacter(text, [&out](QStringView character) {
        out.append(character);
        return true;
    });
    return out;
}

qsizetype Graphemes::count(QStringView text)
{
    qsizetype n = 0;
    forEachCharacter(text, [&n](QStringView) {
        ++n;
        return true;
    });
    return n;
}

QString Graphemes::prefix(QStringView text, qsizetype n)
{
    if (n <= 0)
        return {};
    // Only the characters before the cut are looked at, however long the text.
    qsizetype seen = 0;
    qsizetype end = text.size();
    forEachCharacter(text, [&](QStringView character) {
        if (seen == n) {
            end = character.data() - text.data();
            return false;
        }
        ++seen;
        return true;
    });
    return text.left(end).toString();
}
