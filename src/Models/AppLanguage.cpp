/*
 * Maps each interface language to its stored name, lookup code and label through one constant
 * table. The enum value is the index into that table, and only Auto consults the system locale.
 */
#include "Models/AppLanguage.h"

#include "Models/NamedCases.h"

#include <array>

namespace {

struct LanguageInfo
{
    AppLanguage::Value value;
    QStringView name;
    QStringView code;
    QStringView label;
};

constexpr std::array<LanguageInfo, 7> languages { {
    { AppLanguage::Auto, u"auto", u"", u"Automatic" },
    { AppLanguage::En, u"en", u"en", u"English" },
    { AppLanguage::ZhHans, u"zh-Hans", u"zh", u"中文（简体）" },
    { AppLanguage::Ja, u"ja", u"ja", u"日本語" },
    { AppLanguage::Es, u"es", u"es", u"Español" },
    { AppLanguage::Fr, u"fr", u"fr", u"Français" },
    { AppLanguage::De, u"de", u"de", u"Deutsch" },
} };

// Lookups use the enum value as an index, so a row out of order would give another language's
// texts; this stops the build instead.
static_assert(NamedCases::inEnumOrder(languages));

} // namespace

std::optional<AppLanguage::Value> AppLanguage::fromRawValue(QStringView raw)
{
    return NamedCases::fromName(languages, raw);
}

QString AppLanguage::rawValue(Value language)
{
    return languages.at(language).name.toString();
}

QString AppLanguage::label(Value language)
{
    return languages.at(language).label.toString();
}

const QList<AppLanguage::Value> &AppLanguage::allCases()
{
    static const QList<Value> cases = NamedCases::values(languages);
    return cases;
}

QString AppLanguage::lookupCode(Value language, const QLocale &system)
{
    // The code can differ from the raw value: ZhHans gives "zh" here, while its raw value is
    // "zh-Hans".
    if (language != Auto)
        return languages.at(language).code.toString();
    const QLocale::Language systemLanguage = system.language();
    if (systemLanguage == QLocale::C || systemLanguage == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return QLocale::languageToCode(systemLanguage);
}

QLocale AppLanguage::locale(Value language, const QLocale &system)
{
    // Built from the raw value rather than the lookup code, so "zh-Hans" keeps its script.
    return language == Auto ? system : QLocale(rawValue(language));
}
