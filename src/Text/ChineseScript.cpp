/*
 * Rewrites text through one ICU transliterator, built on the first call and shared by later ones;
 * if it cannot be built, text comes back unchanged.
 */
#include "Text/ChineseScript.h"

#include <memory>
#include <mutex>
#include <unicode/translit.h>
#include <unicode/unistr.h>

QString ChineseScript::toSimplified(const QString &text)
{
    static std::mutex lock;
    static std::unique_ptr<icu::Transliterator> transform = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(t) : nullptr;
    }();
    if (!transform || text.isEmpty())
        return text;
    icu::UnicodeString value(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    {
        // Calls share the transliterator, so they take turns here; `value` is local and needs no
        // lock.
        std::lock_guard guard(lock);
        transform->transliterate(value);
    }
    return QString(reinterpret_cast<const QChar *>(value.getBuffer()), value.length());
}
