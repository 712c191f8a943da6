/*
 * Turns the stored settings into what one AI request needs: provider, key, model, base address and
 * the name of the language to answer in. fromSettings() picks the fields of the chosen provider
 * and leaves the language to languageLabel(), which prefers the user's choice over the system
 * locale.
 */
#include "Services/AIClientConfig.h"

#include "Models/AppSettings.h"

namespace {

struct LanguageLabel
{
    const char16_t *code;
    const char16_t *label;
};

// Each interface language with the label the prompts name it by.
constexpr LanguageLabel kLanguages[] = {
    { u"en", u"English" },
    { u"zh-Hans", u"Simplified Chinese (中文/简体)" },
    { u"ja", u"Japanese (日本語)" },
    { u"es", u"Spanish (Español)" },
    { u"fr", u"French (Français)" },
    { u"de", u"German (Deutsch)" },
};

// The code must match exactly; an empty result means that the language is not in the table.
QString labelFor(QStringView code)
{
    for (const LanguageLabel &entry : kLanguages)
        if (code == QStringView(entry.code))
            return QString::fromUtf16(entry.label);
    return {};
}

} // namespace

QString AIClientConfig::languageLabel(const QString &appLanguage, const QLocale &locale)
{
    // A picked code missing from the table falls through to the locale, as if "auto" were set. A
    // picked "en" does return "English", unlike an English locale.
    if (appLanguage != QLatin1String("auto")) {
        const QString picked = labelFor(appLanguage);
        if (!picked.isEmpty())
            return picked;
    }
    // Under "auto" English is left unnamed: an English system needs no language instruction. Any Chinese
    // locale, Traditional included, gets the Simplified label.
    const QString code = QLocale::languageToCode(locale.language());
    if (code == QLatin1String("zh"))
        return labelFor(u"zh-Hans");
    if (code == QLatin1String("en"))
        return {};
    // A German locale gives "German (Deutsch)"; an Italian one is not in the table and gives an
    // empty label.
    return labelFor(code);
}

AIClientConfig AIClientConfig::fromSettings(const AppSettings &settings, const QLocale &locale)
{
    AIClientConfig config;
    // An unknown stored name falls back to Anthropic, so the switch below has a provider to work
    // on.
    config.provider = AIProviders::fromRawValue(settings.summaryProvider).value_or(AIProvider::Anthropic);
    const auto modelOr = [](const QString &stored, const char *fallback) {
        return stored.isEmpty() ? QString::fromLatin1(fallback) : stored;
    };
    switch (config.provider) {
    case AIProvider::Anthropic:
        config.apiKey = settings.anthropicKey;
        config.model = modelOr(settings.claudeModel, "claude-haiku-4-5-20251001");
        break;
    case AIProvider::OpenAI:
        config.apiKey = settings.openaiKey;
        config.model = modelOr(settings.openaiSummaryModel, "gpt-4o-mini");
        break;
    case AIProvider::Gemini:
        config.apiKey = settings.geminiKey;
        config.model = modelOr(settings.geminiModel, "gemini-3.1-flash-lite-preview");
        break;
    case AIProvider::Custom:
        config.apiKey = settings.customKey;
        // A custom provider has no default model: an empty one is passed on as it is.
        config.model = settings.customModel;
        config.baseURL = settings.customBaseURL;
        break;
    }
    // Makes a missing key an empty string that is not null, so the two cases look the same from
    // here on.
    if (config.apiKey.isNull())
        config.apiKey = QLatin1String("");
    config.language = languageLabel(settings.appLanguage, locale);
    return config;
}
