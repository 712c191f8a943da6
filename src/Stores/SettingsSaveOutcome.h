#pragma once

#include <QStringList>

// What a save of the settings reached: the settings rows of the object store, and the secret store for
// each provider key. Names providers only, never a key.
struct SettingsSaveOutcome
{
    bool rowsSaved = true;
    // "OpenAI", "Anthropic", "Gemini", "custom provider": keys the secret store did not take (or did
    // not delete, so the old key would come back at the next start).
    QStringList unstoredKeys;

    bool ok() const { return rowsSaved && unstoredKeys.isEmpty(); }
};
