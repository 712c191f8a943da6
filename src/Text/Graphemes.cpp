#include "Text/Graphemes.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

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

} // namespace

QList<QStringView> Graphemes::split(QStringView text)
{
    QList<QStringView> out;
    if (text.isEmpty())
        return out;
    icu::BreakIterator *it = characterIterator();
    if (!it) {
        // Without ICU's rules, fall back to code points rather than fail.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n
                = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            out.append(text.mid(i, n));
            i += n;
        }
        return out;
    }
    // A read-only alias: the iterator only reads `text` while this call runs.
    const icu::UnicodeString alias(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    it->setText(alias);
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        // Between two ASCII characters there is always a boundary, except inside CR LF; everything that
        // can join a cluster lies outside ASCII. That spares ICU the bulk of Latin text.
        const bool ascii = text.at(at).unicode() < 0x80 && text.at(at) != u'\r';
        if (ascii && (at + 1 == text.size() || text.at(at + 1).unicode() < 0x80)) {
            out.append(text.sliced(at, 1));
            ++at;
            continue;
        }
        const qsizetype next = it->following(int32_t(at));
        out.append(text.sliced(at, next - at));
        at = next;
    }
    return out;
}

qsizetype Graphemes::count(QStringView text)
{
    return split(text).size();
}

QString Graphemes::prefix(QStringView text, qsizetype n)
{
    if (n <= 0)
        return {};
    const QList<QStringView> characters = split(text);
    if (n >= characters.size())
        return text.toString();
    return text.left(characters.at(n).data() - text.data()).toString();
}
