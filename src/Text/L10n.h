#pragma once

#include "Models/AppLanguage.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariantList>
#include <QtQmlIntegration>
#include <atomic>

class QJSEngine;
class QQmlEngine;

// Interface texts are written in English and looked up by their exact English wording at display time,
// in the table of the current language, falling back to the English text. Only Simplified Chinese has a
// table: data/translations/zh-Hans.json, a resource read once on first use. Its counting words ("shows",
// "lines", "speakers"…) are the measure words shown after a number, and a few rows keep their Latin text
// on purpose.
//
// A text with a count is written with "%n" ("%n lines") and looked up with that count. A row of a table
// gives either one text for every count, or an object of the language's plural forms by category ("one",
// "other"). English forms live in data/translations/en.json, which holds nothing else: English shows its
// other texts as written.
//
// QML writes `qsTr("Settings")` and nothing else, `qsTr("%n lines", "", count)` for a count; C++ writes
// `QCoreApplication::translate("Context", "Settings")` (or its class's `tr`): the instance installs
// itself as the application's translator and re-evaluates every qsTr binding when the language changes.
class L10n : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppLanguage::Value language READ language WRITE setLanguage NOTIFY languageChanged FINAL)
    Q_PROPERTY(QString code READ code NOTIFY languageChanged FINAL)
    Q_PROPERTY(QLocale locale READ locale NOTIFY languageChanged FINAL)
    // The interface languages in menu order, each {value: the setting's raw value, label: its own name}.
    Q_PROPERTY(QVariantList languages READ languages CONSTANT FINAL)

public:
    using Table = QHash<QString, QString>;
    // The rows of a table that give a count's forms: by English text, the text for each plural category.
    using Plurals = QHash<QString, QHash<QString, QString>>;

    // Built once on first use (safe from any thread), read-only afterwards.
    static const QHash<QString, Table> &tables();
    static const Table &zh_Hans();
    // By table code, "en" for the English forms.
    static const QHash<QString, Plurals> &plurals();

    // The text to show for `english` under `language`.
    static QString lookup(
        const QString &english, AppLanguage::Value language, const QLocale &system = QLocale::system());
    // The same for a text with a count: the form for `count`, its "%n" still to be replaced.
    static QString lookup(
        const QString &english, qint64 count, AppLanguage::Value language, const QLocale &system = QLocale::system());
    // Names joined as the interface language writes a list in words ("OpenAI and Anthropic").
    Q_INVOKABLE QString listInWords(const QStringList &names) const;

    // Hosts of the providers' key consoles, named in the settings screen's help lines.
    static constexpr QLatin1StringView openaiKeyConsole { "platform.openai.com" };
    static constexpr QLatin1StringView anthropicKeyConsole { "console.anthropic.com" };
    static constexpr QLatin1StringView geminiKeyConsole { "aistudio.google.com" };

    // The process's one instance; created on the main thread on first use.
    static L10n *instance();
    static L10n *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    AppLanguage::Value language() const { return m_language.load(); }
    void setLanguage(AppLanguage::Value language);
    // The appLanguage setting's text; one that names no language means Auto.
    Q_INVOKABLE void setLanguageFromSetting(const QString &appLanguage);
    // The raw value of the language an appLanguage setting puts in force ("auto" for one it does not name).
    Q_INVOKABLE static QString languageInForce(const QString &appLanguage);
    static QVariantList languages();
    QString code() const { return AppLanguage::lookupCode(language()); }
    QLocale locale() const { return AppLanguage::locale(language()); }

    Q_INVOKABLE QString lookup(const QString &english) const { return lookup(english, language()); }

signals:
    void languageChanged();

private:
    class Translator : public QTranslator
    {
    public:
        explicit Translator(const L10n *owner) : m_owner(owner) { }
        bool isEmpty() const override { return false; }
        QString translate(
            const char *context, const char *sourceText, const char *disambiguation, int n) const override;

    private:
        const L10n *m_owner;
    };

    L10n();

    std::atomic<AppLanguage::Value> m_language { AppLanguage::Auto };
    Translator m_translator { this };
    QList<QPointer<QQmlEngine>> m_engines;
};
