#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The language-model provider the user picked in the settings.
enum class AIProvider { Anthropic, OpenAI, Gemini, Custom };

namespace AIProviders {

// Every provider, in the order the settings screen lists them.
const QList<AIProvider> &all();

// The name stored in the `summaryProvider` setting.
QString rawValue(AIProvider provider);

// Exact, case-sensitive match of a stored name.
std::optional<AIProvider> fromRawValue(QStringView raw);

// The display name used in error texts and wherever a screen names the provider.
QString label(AIProvider provider);

} // namespace AIProviders
