#include "Models/AppLanguage.h"

#include <array>

namespace {

struct LanguageInfo
{
    AppLanguage::Value value;
    QStringView raw;
    QStringView code;
};

constexpr std::array<LanguageInfo, 7> languages { {
    { AppLanguage::Auto, u"auto", u"" },
    { AppLanguage::En, u"en", u"en" },
    { AppLanguage::ZhHans, u"zh-Hans", u"zh" },
    { AppLanguage::Ja, u"ja", u"ja" },
    { AppLanguage::Es, u"es", u"es" },
    { AppLanguage::Fr, u"fr", u"fr" },
    { AppLanguage::De, u"de", u"de" },
} };

constexpr bool tableInEnumOrder()
{
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (static_cast<std::size_t>(languages[i].value) != i)
            return false;
    }
    return true;
}
static_assert(tableInEnumOrder());

} // namespace

std::optional<AppLanguage::Value> AppLanguage::fromRawValue(QStringView raw)
{
    for (const LanguageInfo &info : languages) {
        if (info.raw == raw)
            return info.value;
    }
    return std::nullopt;
}

QString AppLanguage::rawValue(Value language)
{
    return languages.at(language).raw.toString();
}

const QList<AppLanguage::Value> &AppLanguage::allCases()
{
    static const QList<Value> cases = [] {
        QList<Value> all;
        for (const LanguageInfo &info : languages)
            all.append(info.value);
        return all;
    }();
    return cases;
}

QString AppLanguage::lookupCode(Value language, const QLocale &system)
{
    if (language != Auto)
        return languages.at(language).code.toString();
    const QLocale::Language systemLanguage = system.language();
    if (systemLanguage == QLocale::C || systemLanguage == QLocale::AnyLanguage)
        return QStringLiteral("en");
    return QLocale::languageToCode(systemLanguage);
}

QLocale AppLanguage::locale(Value language, const QLocale &system)
{
    return language == Auto ? system : QLocale(rawValue(language));
}
