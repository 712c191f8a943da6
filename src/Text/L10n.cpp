#include "Text/L10n.h"

#include "Platform/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace {

struct TableFile
{
    L10n::Table texts;
    L10n::Plurals plurals;
};

// The table of one language from its resource file: a JSON object from the English text to the text
// shown, or to the forms of a count by plural category. A missing or unreadable file leaves the language
// in English and says so once.
TableFile readTable(const QString &resource)
{
    TableFile table;
    QFile file(resource);
    QJsonParseError error {};
    const QJsonDocument document
        = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isObject()) {
        qCWarning(lcText, "the translation table %s cannot be read (%s)", qUtf8Printable(resource),
            qUtf8Printable(file.isOpen() ? error.errorString() : file.errorString()));
        return table;
    }
    const QJsonObject rows = document.object();
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        if (!it.value().isObject()) {
            table.texts.insert(it.key(), it.value().toString());
            continue;
        }
        QHash<QString, QString> &forms = table.plurals[it.key()];
        const QJsonObject categories = it.value().toObject();
        for (auto form = categories.constBegin(); form != categories.constEnd(); ++form)
            forms.insert(form.key(), form.value().toString());
    }
    return table;
}

const TableFile &chinese()
{
    static const TableFile table = readTable(QStringLiteral(":/tuvo/translations/zh-Hans.json"));
    return table;
}

// The plural category of a count in a table's language. Chinese has one form for every count; English,
// whose forms every language without a table shows, says "one" for 1 only.
QString pluralCategory(const QString &code, qint64 count)
{
    return code != QLatin1String("zh") && count == 1 ? QStringLiteral("one") : QStringLiteral("other");
}

QString form(const QHash<QString, QString> &forms, const QString &category)
{
    return forms.value(category, forms.value(QStringLiteral("other")));
}

} // namespace

const L10n::Table &L10n::zh_Hans()
{
    return chinese().texts;
}

const QHash<QString, L10n::Table> &L10n::tables()
{
    static const QHash<QString, Table> all { { QStringLiteral("zh"), zh_Hans() } };
    return all;
}

const QHash<QString, L10n::Plurals> &L10n::plurals()
{
    static const QHash<QString, Plurals> all { { QStringLiteral("zh"), chinese().plurals },
        { QStringLiteral("en"), readTable(QStringLiteral(":/tuvo/translations/en.json")).plurals } };
    return all;
}

QString L10n::lookup(const QString &english, AppLanguage::Value language, const QLocale &system)
{
    const auto table = tables().constFind(AppLanguage::lookupCode(language, system));
    if (table == tables().cend())
        return english;
    return table->value(english, english);
}

QString L10n::lookup(const QString &english, qint64 count, AppLanguage::Value language, const QLocale &system)
{
    const QString code = AppLanguage::lookupCode(language, system);
    if (const auto table = plurals().constFind(code); table != plurals().cend())
        if (const auto forms = table->constFind(english); forms != table->cend())
            return form(*forms, pluralCategory(code, count));
    if (const auto table = tables().constFind(code); table != tables().cend())
        if (const auto text = table->constFind(english); text != table->cend())
            return *text;
    const Plurals &englishForms = plurals().value(QStringLiteral("en"));
    if (const auto forms = englishForms.constFind(english); forms != englishForms.cend())
        return form(*forms, pluralCategory(QStringLiteral("en"), count));
    return english;
}

QString L10n::listInWords(const QStringList &names) const
{
    // In the language the texts around the list are shown in, which only Chinese changes from English.
    const bool chinese = tables().contains(code());
    return QLocale(chinese ? QLocale::Chinese : QLocale::English).createSeparatedList(names);
}

L10n::L10n()
{
    // Read before the translator is asked anything: reading a file may look up an error text itself.
    tables();
    plurals();
    QCoreApplication::installTranslator(&m_translator);
}

// Every program of the core, tests included, looks its texts up from the start: the English forms of
// counts come from the table too.
static void installTranslator()
{
    L10n::instance();
}
Q_COREAPP_STARTUP_FUNCTION(installTranslator)

L10n *L10n::instance()
{
    static L10n *const one = new L10n;
    return one;
}

L10n *L10n::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    L10n *one = instance();
    QJSEngine::setObjectOwnership(one, QJSEngine::CppOwnership);
    one->m_engines.removeAll(nullptr);
    one->m_engines.append(qmlEngine);
    return one;
}

void L10n::setLanguage(AppLanguage::Value language)
{
    if (m_language.exchange(language) == language)
        return;
    emit languageChanged();
    for (const QPointer<QQmlEngine> &engine : std::as_const(m_engines)) {
        if (engine)
            engine->retranslate();
    }
}

void L10n::setLanguageFromSetting(const QString &appLanguage)
{
    setLanguage(AppLanguage::fromSetting(appLanguage));
}

QString L10n::languageInForce(const QString &appLanguage)
{
    return AppLanguage::rawValue(AppLanguage::fromSetting(appLanguage));
}

QVariantList L10n::languages()
{
    QVariantList list;
    for (AppLanguage::Value language : AppLanguage::allCases())
        list.append(QVariantMap { { QStringLiteral("value"), AppLanguage::rawValue(language) },
            { QStringLiteral("label"), AppLanguage::label(language) } });
    return list;
}

QString L10n::Translator::translate(const char *, const char *sourceText, const char *, int n) const
{
    const QString english = QString::fromUtf8(sourceText);
    // Qt passes -1 for a text without a count, and replaces "%n" in what comes back.
    const QString shown
        = n < 0 ? L10n::lookup(english, m_owner->language()) : L10n::lookup(english, n, m_owner->language());
    // A null result tells Qt to fall back to the source text itself.
    return shown == english ? QString() : shown;
}
