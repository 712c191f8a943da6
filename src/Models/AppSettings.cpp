/*
 * Gives access to settings by key, and compares and merges whole copies of them. withField() is
 * the one place that maps a key to its member; value(), setValue() and rebased() pass it a small
 * function that reads or writes the member. sameField() compares through value(), and rebased()
 * uses it to find the edited fields. Null and empty text are kept apart where a setting is
 * optional.
 */
#include "Models/AppSettings.h"

namespace {

// QString's own equality treats null and empty alike; an optional text must not.
bool sameOptional(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}

// Calls `fn` with a reference to the member itself, const when `settings` is const, so the same
// switch serves reading and writing. The return type is deduced, so `fn` must return the same type
// for QString, double and bool members.
template<class Fn> decltype(auto) withField(auto &settings, SettingsKey::Key key, Fn &&fn)
{
    using K = SettingsKey;
    switch (key) {
    case K::openaiKey:
        return fn(settings.openaiKey);
    case K::anthropicKey:
        return fn(settings.anthropicKey);
    case K::whisperModel:
        return fn(settings.whisperModel);
    case K::claudeModel:
        return fn(settings.claudeModel);
    case K::accentHex:
        return fn(settings.accentHex);
    case K::bloomStrength:
        return fn(settings.bloomStrength);
    case K::glassBlur:
        return fn(settings.glassBlur);
    case K::showSecondaryBloom:
        return fn(settings.showSecondaryBloom);
    case K::userName:
        return fn(settings.userName);
    case K::transcribeEngine:
        return fn(settings.transcribeEngine);
    case K::localWhisperModel:
        return fn(settings.localWhisperModel);
    case K::localWhisperPicked:
        return fn(settings.localWhisperPicked);
    case K::transcribeLanguage:
        return fn(settings.transcribeLanguage);
    case K::simplifiedChinese:
        return fn(settings.simplifiedChinese);
    case K::summaryProvider:
        return fn(settings.summaryProvider);
    case K::geminiKey:
        return fn(settings.geminiKey);
    case K::customKey:
        return fn(settings.customKey);
    case K::customBaseURL:
        return fn(settings.customBaseURL);
    case K::openaiSummaryModel:
        return fn(settings.openaiSummaryModel);
    case K::geminiModel:
        return fn(settings.geminiModel);
    case K::customModel:
        return fn(settings.customModel);
    case K::appLanguage:
        return fn(settings.appLanguage);
    case K::playbackRate:
        return fn(settings.playbackRate);
    }
    // Reaching this is undefined behaviour, so `key` must be one of the enumerators above, and a
    // new key needs its own case.
    Q_UNREACHABLE();
}

} // namespace

QVariant AppSettings::value(SettingsKey::Key key) const
{
    // Wrapping in QVariant gives the three member types the common return type withField() needs.
    QVariant v = withField(*this, key, [](const auto &field) { return QVariant::fromValue(field); });
    // A text setting's row always carries its text, the empty one included, so it must never read as
    // an absent value.
    if (SettingsKey::column(key) == SettingsKey::Column::Text && v.toString().isNull())
        return QVariant(QLatin1String(""));
    return v;
}

bool AppSettings::setValue(SettingsKey::Key key, const QVariant &value)
{
    // Refused before any conversion, which could otherwise turn a missing value into a zero, false
    // or empty text.
    if (!value.isValid() || value.isNull())
        return false;
    // In Qt 6 a QVariant that holds a null QString is not itself null, so the check above lets it
    // through.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return false;
    return withField(*this, key, [&value](auto &field) {
        using T = std::remove_reference_t<decltype(field)>;
        // The conversion works on a copy and the member is assigned only on success. For
        // playbackRate, the text "1.5" is stored as 1.5, while "fast" gives false and leaves the
        // old rate.
        QVariant converted = value;
        if (!converted.convert(QMetaType::fromType<T>()))
            return false;
        field = converted.value<T>();
        return true;
    });
}

// Both sides go through value(), so for a Text column a null and an empty text count as the same,
// while a setting of another column that may be null still tells them apart.
bool AppSettings::sameField(const AppSettings &a, const AppSettings &b, SettingsKey::Key key)
{
    const QVariant x = a.value(key);
    const QVariant y = b.value(key);
    switch (x.typeId()) {
    case QMetaType::Double:
        return x.toDouble() == y.toDouble();
    case QMetaType::Bool:
        return x.toBool() == y.toBool();
    default:
        return sameOptional(x.toString(), y.toString());
    }
}

// A three-way merge, field by field. With a base rate of 1.0, an edited rate of 1.5 and an accent
// changed only in `live`, the result has rate 1.5 and the live accent. If both sides changed the
// same field, the edited one wins.
AppSettings AppSettings::rebased(const AppSettings &edited, const AppSettings &base, const AppSettings &live)
{
    // Starting from `live` means that a field the editor left alone needs no copying.
    AppSettings result = live;
    for (SettingsKey::Key key : SettingsKey::allCases()) {
        if (sameField(edited, base, key))
            continue;
        // Straight from the field, so a provider key of none stays none.
        const QVariant mine = edited.value(key);
        // Writes the member directly because setValue() refuses a null text, and clearing a key in
        // the editor would then be lost.
        withField(
            result, key, [&mine](auto &field) { field = mine.value<std::remove_reference_t<decltype(field)>>(); });
    }
    return result;
}

// Lists the members by hand, so a new setting must be added here as well as to withField(), or
// copies that differ only in it would compare equal. Doubles are compared exactly, and only the
// four provider keys distinguish null from empty.
bool operator==(const AppSettings &a, const AppSettings &b)
{
    return sameOptional(a.openaiKey, b.openaiKey) && sameOptional(a.anthropicKey, b.anthropicKey)
        && a.whisperModel == b.whisperModel && a.claudeModel == b.claudeModel && a.accentHex == b.accentHex
        && a.bloomStrength == b.bloomStrength && a.glassBlur == b.glassBlur
        && a.showSecondaryBloom == b.showSecondaryBloom && a.userName == b.userName
        && a.transcribeEngine == b.transcribeEngine && a.localWhisperModel == b.localWhisperModel
        && a.localWhisperPicked == b.localWhisperPicked && a.transcribeLanguage == b.transcribeLanguage
        && a.simplifiedChinese == b.simplifiedChinese && a.summaryProvider == b.summaryProvider
        && sameOptional(a.geminiKey, b.geminiKey) && sameOptional(a.customKey, b.customKey)
        && a.customBaseURL == b.customBaseURL && a.openaiSummaryModel == b.openaiSummaryModel
        && a.geminiModel == b.geminiModel && a.customModel == b.customModel && a.appLanguage == b.appLanguage
        && a.playbackRate == b.playbackRate;
}
