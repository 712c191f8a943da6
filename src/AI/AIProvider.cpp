/*
 * Maps the providers to their stored names and display names and back. Lookup by stored name walks
 * all() and compares with rawValue(), so a new provider must be added to the list as well as to
 * both switches, or its stored name will not be recognised.
 */
#include "AI/AIProvider.h"

const QList<AIProvider> &AIProviders::all()
{
    // Built once, on first call, and shared afterwards, which is why a reference can be returned.
    static const QList<AIProvider> providers { AIProvider::Anthropic, AIProvider::OpenAI, AIProvider::Gemini,
        AIProvider::Custom };
    return providers;
}

QString AIProviders::rawValue(AIProvider provider)
{
    switch (provider) {
    case AIProvider::Anthropic:
        return QStringLiteral("anthropic");
    case AIProvider::OpenAI:
        return QStringLiteral("openai");
    case AIProvider::Gemini:
        return QStringLiteral("gemini");
    case AIProvider::Custom:
        return QStringLiteral("custom");
    }
    Q_UNREACHABLE();
}

std::optional<AIProvider> AIProviders::fromRawValue(QStringView raw)
{
    for (AIProvider provider : all())
        if (raw == rawValue(provider))
            return provider;
    return std::nullopt;
}

QString AIProviders::label(AIProvider provider)
{
    switch (provider) {
    case AIProvider::Anthropic:
        return QStringLiteral("Anthropic Claude");
    case AIProvider::OpenAI:
        return QStringLiteral("OpenAI");
    case AIProvider::Gemini:
        return QStringLiteral("Google Gemini");
    case AIProvider::Custom:
        return QStringLiteral("Custom (OpenAI-compatible)");
    }
    Q_UNREACHABLE();
}
