#pragma once

#include "AI/AIProvider.h"
#include "Platform/CancelToken.h"

#include <QLocale>
#include <QString>

struct AppSettings;

// Everything one AI request needs, taken from the settings just before it runs, so a request keeps the
// settings it started with.
struct AIClientConfig
{
    AIProvider provider = AIProvider::Anthropic;
    QString apiKey; // as stored; empty when none is stored
    QString model; // the provider's default only when the stored model is empty
    QString baseURL; // the custom endpoint's base address; empty for the other providers
    QString language; // reply-language label for the prompts; empty means no instruction
    CancelTokenPtr cancel; // when set and cancelled, the request is called off (its reply aborted)

    // `locale` stands in for the system's when the interface language is "auto".
    static AIClientConfig fromSettings(const AppSettings &settings, const QLocale &locale = QLocale::system());

    // The label for an `appLanguage` setting value.
    static QString languageLabel(const QString &appLanguage, const QLocale &locale = QLocale::system());
};
