#include "Models/AppLanguage.h"

#include "Models/NamedCases.h"

#include <array>

namespace {

struct LanguageInfo
{
    AppLanguage::Value value;
    QStringView name;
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

const QList<AppLanguage::Value> &AppLanguage::allCases()
{
    static const QList<Value> cases = NamedCases::values(languages);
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
