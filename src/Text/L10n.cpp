#include "Text/L10n.h"

#include "Platform/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace {

// The table of one language from its resource file: a JSON object from the English text to the text
// shown. A missing or unreadable file leaves the language in English and says so once.
L10n::Table readTable(const QString &resource)
{
    L10n::Table table;
    QFile file(resource);
    QJsonParseError error {};
    const QJsonDocument document
        = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    if (!document.isObject()) {
        qCWarning(lcApp, "the translation table %s cannot be read (%s)", qUtf8Printable(resource),
            qUtf8Printable(file.isOpen() ? error.errorString() : file.errorString()));
        return table;
    }
    const QJsonObject rows = document.object();
    table.reserve(rows.size());
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

} // namespace

const L10n::Table &L10n::zh_Hans()
{
    static const Table table = readTable(QStringLiteral(":/tuvo/translations/zh-Hans.json"));
    return table;
}

const QHash<QString, L10n::Table> &L10n::tables()
{
    static const QHash<QString, Table> all { { QStringLiteral("zh"), zh_Hans() } };
    return all;
}

QString L10n::lookup(const QString &english, AppLanguage::Value language, const QLocale &system)
{
    const auto table = tables().constFind(AppLanguage::lookupCode(language, system));
    if (table == tables().cend())
        return english;
    return table->value(english, english);
}

L10n::L10n()
{
    QCoreApplication::installTranslator(&m_translator);
}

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

QString L10n::Translator::translate(const char *, const char *sourceText, const char *, int) const
{
    const QString english = QString::fromUtf8(sourceText);
    const QString shown = L10n::lookup(english, m_owner->language());
    // A null result tells Qt to fall back to the source text itself.
    return shown == english ? QString() : shown;
}
