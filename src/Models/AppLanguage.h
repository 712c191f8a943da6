#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <optional>

// The user's choice of interface language, stored in the appLanguage setting as its raw value. It picks
// the interface-text table, the locale the views format with, and the language the AI replies in.
class AppLanguage
{
    Q_GADGET

public:
    // Qt-style names, as "auto" is a C++ keyword.
    enum Value { Auto, En, ZhHans, Ja, Es, Fr, De };
    Q_ENUM(Value)

    // Exactly the seven raw values, case-sensitive; any other text gives none.
    static std::optional<Value> fromRawValue(QStringView raw);
    // The stored appLanguage setting as the language in force: a text that names no language is Auto.
    static Value fromSetting(QStringView raw) { return fromRawValue(raw).value_or(Auto); }
    static QString rawValue(Value language);
    // The name the language menu shows, in the language itself ("Automatic" for Auto), never translated.
    static QString label(Value language);
    static const QList<Value> &allCases();

    // The table code the interface texts are looked up under. Auto asks `system` each time, and a locale
    // without a language of its own (POSIX, "C") counts as English.
    static QString lookupCode(Value language, const QLocale &system = QLocale::system());
    // The locale the views format with: the language's own, or `system` for Auto.
    static QLocale locale(Value language, const QLocale &system = QLocale::system());
};
