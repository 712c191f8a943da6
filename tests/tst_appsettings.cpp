/*
 * Checks the plain settings value AppSettings and the SettingsKey enum that names its fields,
 * without a store or a database. A key goes from text to enum and back, tells which value column
 * its field uses, and lets the field be read or written as a QVariant through value() and
 * setValue(). The table-driven tests on fields look a row's key name up with fromText() and apply
 * it to a fresh AppSettings. The others cover key order, hashing, equality and how the stored
 * engine and model texts decide what runs.
 */
#include "Models/AppSettings.h"
#include "TempDataDirs.h"

#include <QTest>

// Makes the enum known to the meta-type system, so that a test table can carry it in its typed
// `runs` column.
Q_DECLARE_METATYPE(LocalWhisperModel)

using Key = SettingsKey::Key;
using Column = SettingsKey::Column;

class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<Column>("column");
        // fromUtf8("") gives an empty but non-null string, while QVariant(QString()) holds a null
        // one. The table relies on that difference to tell empty texts from absent provider keys.
        const auto text = [](const char *s) { return QVariant(QString::fromUtf8(s)); };
        // One row per field, in field order: the key name, its default and its value column.
        QTest::newRow("openaiKey") << "openaiKey" << QVariant(QString()) << Column::None;
        QTest::newRow("anthropicKey") << "anthropicKey" << QVariant(QString()) << Column::None;
        QTest::newRow("whisperModel") << "whisperModel" << text("whisper-1") << Column::Text;
        QTest::newRow("claudeModel") << "claudeModel" << text("claude-haiku-4-5-20251001") << Column::Text;
        QTest::newRow("accentHex") << "accentHex" << text("#d06a3a") << Column::Text;
        QTest::newRow("bloomStrength") << "bloomStrength" << QVariant(0.85) << Column::Number;
        QTest::newRow("glassBlur") << "glassBlur" << QVariant(28.0) << Column::Number;
        QTest::newRow("showSecondaryBloom") << "showSecondaryBloom" << QVariant(true) << Column::Flag;
        QTest::newRow("userName") << "userName" << text("") << Column::Text;
        QTest::newRow("transcribeEngine") << "transcribeEngine" << text("local") << Column::Text;
        QTest::newRow("localWhisperModel")
            << "localWhisperModel" << text("openai_whisper-large-v3-v20240930_turbo") << Column::Text;
        QTest::newRow("localWhisperPicked") << "localWhisperPicked" << QVariant(false) << Column::Flag;
        QTest::newRow("transcribeLanguage") << "transcribeLanguage" << text("") << Column::Text;
        QTest::newRow("simplifiedChinese") << "simplifiedChinese" << QVariant(true) << Column::Flag;
        QTest::newRow("summaryProvider") << "summaryProvider" << text("anthropic") << Column::Text;
        QTest::newRow("geminiKey") << "geminiKey" << QVariant(QString()) << Column::None;
        QTest::newRow("customKey") << "customKey" << QVariant(QString()) << Column::None;
        QTest::newRow("customBaseURL") << "customBaseURL" << text("") << Column::Text;
        QTest::newRow("openaiSummaryModel") << "openaiSummaryModel" << text("gpt-4o-mini") << Column::Text;
        QTest::newRow("geminiModel") << "geminiModel" << text("gemini-3.1-flash-lite-preview") << Column::Text;
        QTest::newRow("customModel") << "customModel" << text("") << Column::Text;
        QTest::newRow("appLanguage") << "appLanguage" << text("auto") << Column::Text;
        QTest::newRow("playbackRate") << "playbackRate" << QVariant(1.0) << Column::Number;
    }

    void defaults()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, expected);
        QFETCH(Column, column);

        const std::optional<Key> key = SettingsKey::fromText(name);
        // QVERIFY leaves the function on failure, so the dereferences below run only when a key
        // was found.
        QVERIFY(key);
        QCOMPARE(SettingsKey::toText(*key), name);
        QCOMPARE(SettingsKey::column(*key), column);

        const QVariant actual = AppSettings().value(*key);
        // QString equality treats null and empty as the same, so this comparison alone would
        // accept a null userName for "". The isNull() check at the end tells them apart.
        QCOMPARE(actual, expected);
        // Text settings always read as text so that their row gets a value even when it is empty;
        // provider keys start as none, not as the empty text.
        QCOMPARE(actual.toString().isNull(), column == Column::None);
    }

    void keysAreInFieldOrder()
    {
        // Spelled out by hand instead of taken from allCases(), so that a moved, added or renamed
        // key makes the comparison fail.
        const QStringList names { "openaiKey", "anthropicKey", "whisperModel", "claudeModel", "accentHex",
            "bloomStrength", "glassBlur", "showSecondaryBloom", "userName", "transcribeEngine", "localWhisperModel",
            "localWhisperPicked", "transcribeLanguage", "simplifiedChinese", "summaryProvider", "geminiKey",
            "customKey", "customBaseURL", "openaiSummaryModel", "geminiModel", "customModel", "appLanguage",
            "playbackRate" };
        QStringList fromCases;
        for (Key key : SettingsKey::allCases())
            fromCases << SettingsKey::toText(key);
        QCOMPARE(fromCases, names);

        // The gadget's stored properties carry the same names in the same order, so QML sees the same fields.
        const QMetaObject &meta = AppSettings::staticMetaObject;
        QStringList properties;
        // propertyOffset() skips properties of a base gadget, and isStored() leaves out those
        // declared STORED false, so just the stored fields are held against the key list.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            if (meta.property(i).isStored())
                properties << QString::fromLatin1(meta.property(i).name());
        QCOMPARE(properties, names);
    }

    // The lookup is exact: one letter in another case or a trailing blank gives no key.
    void keyFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: no key
        QTest::newRow("first") << "openaiKey" << int(SettingsKey::openaiKey);
        QTest::newRow("last") << "playbackRate" << int(SettingsKey::playbackRate);
        QTest::newRow("capital first letter") << "OpenaiKey" << -1;
        QTest::newRow("lower case URL") << "customBaseUrl" << -1;
        QTest::newRow("trailing space") << "userName " << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void keyFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<Key> key = SettingsKey::fromText(text);
        // Folds the optional into an int, so that "no key" fits in the same column as the real
        // keys.
        QCOMPARE(key ? int(*key) : -1, expected);
    }

    void keysHash()
    {
        // Two keys of equal value would share one entry and leave the hash smaller than
        // allCases().
        QHash<Key, int> seen;
        for (Key key : SettingsKey::allCases())
            seen.insert(key, int(key));
        QCOMPARE(seen.size(), SettingsKey::allCases().size());
        QCOMPARE(seen.value(SettingsKey::glassBlur), int(SettingsKey::glassBlur));
    }

    // Changes one field at a time and expects the result to differ from the defaults, which
    // catches a field left out of the comparison. Walking allCases() covers a newly listed key
    // without a change here.
    void everyFieldTakesPartInEquality()
    {
        for (Key key : SettingsKey::allCases()) {
            // Made anew in each round. A shared object would stay unequal because of earlier
            // changes and hide a field that is not compared.
            AppSettings changed;
            QVariant other;
            switch (SettingsKey::column(key)) {
            case Column::Text:
            case Column::None:
                // Both columns hold text. "changed" equals none of the text defaults and is not
                // null, so it differs from an unset provider key too.
                other = QStringLiteral("changed");
                break;
            case Column::Number:
                // Half a unit above the default: playbackRate 1.0 becomes 1.5 and bloomStrength
                // 0.85 becomes 1.35.
                other = AppSettings().value(key).toDouble() + 0.5;
                break;
            case Column::Flag:
                other = !AppSettings().value(key).toBool();
                break;
            }
            QVERIFY(changed.setValue(key, other));
            QCOMPARE(changed.value(key), other);
            QVERIFY2(changed != AppSettings(), qPrintable(SettingsKey::toText(key)));
        }
    }

    void optionalTextsTellEmptyFromNone()
    {
        AppSettings none;
        AppSettings empty;
        // A null provider key means none is set, while "" is a set but empty text. QString's own
        // == calls them equal, so AppSettings has to compare nullness as well for this field.
        empty.openaiKey = QLatin1String("");
        QVERIFY(none != empty);
        none.openaiKey = QLatin1String("");
        QVERIFY(none == empty);

        // Plain texts compare by content only.
        AppSettings nullName;
        // The default userName is empty but not null. Setting it to null must make no difference,
        // the opposite of the provider key above.
        nullName.userName = QString();
        QVERIFY(nullName == AppSettings());
    }

    // `stored` is the value as a row may deliver it, `taken` is what setValue() returns, and
    // `result` is what the field reads afterwards. A refused value leaves the default in place.
    void setValueFromRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("text") << "userName" << QVariant(QStringLiteral("Ada")) << true
                              << QVariant(QStringLiteral("Ada"));
        // Empty but non-null text is a real value and replaces the default #d06a3a.
        QTest::newRow("empty text") << "accentHex" << QVariant(QLatin1String("")) << true
                                    << QVariant(QLatin1String(""));
        QTest::newRow("absent text keeps default")
            << "accentHex" << QVariant(QString()) << false << QVariant(QStringLiteral("#d06a3a"));
        QTest::newRow("number") << "playbackRate" << QVariant(1.5) << true << QVariant(1.5);
        // A whole number may come back from the database as an integer, so 12 has to be accepted
        // and read as the double 12.0.
        QTest::newRow("number stored as integer") << "glassBlur" << QVariant(qint64(12)) << true << QVariant(12.0);
        QTest::newRow("absent number keeps default") << "bloomStrength" << QVariant() << false << QVariant(0.85);
        QTest::newRow("text is no number")
            << "playbackRate" << QVariant(QStringLiteral("fast")) << false << QVariant(1.0);
        QTest::newRow("flag") << "simplifiedChinese" << QVariant(false) << true << QVariant(false);
        QTest::newRow("flag stored as integer") << "localWhisperPicked" << QVariant(1) << true << QVariant(true);
        // A typed but null bool still converts to false. The default here is true, so treating
        // null as a value would show at once.
        QTest::newRow("absent flag keeps default")
            << "showSecondaryBloom" << QVariant(QMetaType::fromType<bool>()) << false << QVariant(true);
        QTest::newRow("provider key") << "geminiKey" << QVariant(QStringLiteral("k")) << true
                                      << QVariant(QStringLiteral("k"));
    }

    void setValueFromRows()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(bool, taken);
        QFETCH(QVariant, result);
        AppSettings settings;
        // The table has to name real keys, as the lookup result is dereferenced directly. With a
        // fresh object per row, a refused value shows up as the field's default.
        QCOMPARE(settings.setValue(*SettingsKey::fromText(key), stored), taken);
        QCOMPARE(settings.value(*SettingsKey::fromText(key)), result);
    }

    void copiesAreIndependent()
    {
        AppSettings a;
        AppSettings b = a;
        b.userName = QStringLiteral("Ada");
        QCOMPARE(a.userName, QString());
        QVERIFY(a != b);
    }

    void storedEngineAndModelReadAsWhatTheyRun_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("local");
        QTest::addColumn<LocalWhisperModel>("runs");
        QTest::newRow("fast") << "local"
                              << "openai_whisper-small" << true << LocalWhisperModel::Fast;
        QTest::newRow("balanced") << "local"
                                  << "openai_whisper-medium" << true << LocalWhisperModel::Balanced;
        // An id that is not recognised reads as Highest instead of failing, and so does the empty
        // id below.
        QTest::newRow("an outdated id") << "local"
                                        << "openai_whisper-large-v3-turbo" << true << LocalWhisperModel::Highest;
        QTest::newRow("no id") << "local"
                               << "" << true << LocalWhisperModel::Highest;
        QTest::newRow("the cloud") << "openai"
                                   << "openai_whisper-small" << false << LocalWhisperModel::Fast;
        // The engine name is matched with its case, so "Local" does not count as local. The model
        // id is still read, whatever the engine.
        QTest::newRow("any other engine") << "Local"
                                          << "openai_whisper-small" << false << LocalWhisperModel::Fast;
    }
    void storedEngineAndModelReadAsWhatTheyRun()
    {
        QFETCH(QString, engine);
        QFETCH(QString, model);
        QFETCH(bool, local);
        QFETCH(LocalWhisperModel, runs);
        AppSettings settings;
        settings.transcribeEngine = engine;
        settings.localWhisperModel = model;
        QCOMPARE(settings.usesLocalEngine(), local);
        QCOMPARE(settings.localModel(), runs);
        QCOMPARE(settings.localModelId(), LocalWhisperModels::id(runs));
        // localWhisperPicked starts as false, so a pick is needed exactly when the engine is
        // local. Once the flag is set, no pick is asked for.
        QCOMPARE(settings.modelPickNeeded(), local);
        settings.localWhisperPicked = true;
        QVERIFY(!settings.modelPickNeeded());
        // Choosing an engine writes its stored name.
        settings.setUsesLocalEngine(!local);
        // The engine was flipped, so a "local" row now holds "openai", and the "openai" and
        // "Local" rows both hold "local".
        QCOMPARE(settings.transcribeEngine, local ? QStringLiteral("openai") : QStringLiteral("local"));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
TUVO_TEST_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
