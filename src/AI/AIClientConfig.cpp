/*
 * Turns the stored settings into the provider, key, model, address and reply language of one
 * request. fromSettings() settles the provider first, since that decides which key and model
 * fields are read, and then asks languageLabel() for the language. An explicit language choice
 * wins over the locale. The cancel token stays unset here; AIClient::begin() adds it.
 */
#include "AI/AIClientConfig.h"

#include "Models/AppLanguage.h"
#include "Models/AppSettings.h"

namespace {

QString labelFor(AppLanguage::Value language)
{
    switch (language) {
    case AppLanguage::Auto:
        return {};
    case AppLanguage::En:
        return QStringLiteral("English");
    case AppLanguage::ZhHans:
        return QStringLiteral("Simplified Chinese (中文/简体)");
    case AppLanguage::Ja:
        return QStringLiteral("Japanese (日本語)");
    case AppLanguage::Es:
        return QStringLiteral("Spanish (Español)");
    case AppLanguage::Fr:
        return QStringLiteral("French (Français)");
    case AppLanguage::De:
        return QStringLiteral("German (Deutsch)");
    }
    Q_UNREACHABLE();
}

} // namespace

QString AIClientConfig::languageLabel(const QString &appLanguage, const QLocale &locale)
{
    const AppLanguage::Value picked = AppLanguage::fromSetting(appLanguage);
    if (picked != AppLanguage::Auto)
        return labelFor(picked);
    // Under "auto" English is left unnamed, so an English system gets no language instruction; any Chinese
    // locale, Traditional included, gets the Simplified label.
    const QString code = QLocale::languageToCode(locale.language());
    if (code == QLatin1String("zh"))
        return labelFor(AppLanguage::ZhHans);
    if (code == QLatin1String("en"))
        return {};
    // A code AppLanguage does not know becomes Auto, whose label is empty, so such a system gets
    // no language instruction; "fr" would give "French (Français)".
    return labelFor(AppLanguage::fromRawValue(code).value_or(AppLanguage::Auto));
}

AIClientConfig AIClientConfig::fromSettings(const AppSettings &settings, const QLocale &locale)
{
    AIClientConfig config;
    // An unknown or empty stored name falls back to Anthropic instead of failing.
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
        // There is no default model to fall back on here: an empty one stays empty, and
        // AIClient::configured() then reports false.
        config.apiKey = settings.customKey;
        config.model = settings.customModel;
        config.baseURL = settings.customBaseURL;
        break;
    }
    // Replaces a null key with an empty, non-null one; isEmpty() holds for both.
    if (config.apiKey.isNull())
        config.apiKey = QLatin1String("");
    config.language = languageLabel(settings.appLanguage, locale);
    return config;
}
