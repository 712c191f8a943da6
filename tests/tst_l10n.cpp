/*
 * Checks the interface's language handling: parsing the stored setting, choosing a lookup code
 * from it or from the system locale, and finding the translation with English as the fallback. The
 * static functions of AppLanguage and L10n are tested with the locale passed in, so those results
 * don't depend on the machine. The shared L10n instance is tested through its signal, through
 * QCoreApplication::translate and through live QML bindings. Because that instance outlives each
 * test, its language is put back after every one.
 */
#include "Models/AppLanguage.h"
#include "TempDataDirs.h"
#include "Text/L10n.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using Lang = AppLanguage::Value;

class TestL10n : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row too. instanceFollowsSetting counts one signal for its first switch
    // to Chinese, which holds only if no earlier test left the instance in Chinese.
    void cleanup() { L10n::instance()->setLanguage(AppLanguage::Auto); }

    // The row name is a label for the test log. It is usually the key itself, but long keys are
    // cut and the three key console rows are named by provider, so the "english" column is what
    // gets looked up.
    void fixedRows_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // Two English keys may share one Chinese text, as here and for the two Editor's rows
        // below. The table therefore can't be inverted to get from Chinese back to English.
        QTest::newRow("In progress") << QStringLiteral("In progress") << QStringLiteral("继续收听");
        QTest::newRow("Continue Listening") << QStringLiteral("Continue Listening") << QStringLiteral("继续收听");
        QTest::newRow("Now") << QStringLiteral("Now") << QStringLiteral("正在播放");
        QTest::newRow("Off") << QStringLiteral("Off") << QStringLiteral("关");
        QTest::newRow("Play next") << QStringLiteral("Play next") << QStringLiteral("插队");
        QTest::newRow("Add to end") << QStringLiteral("Add to end") << QStringLiteral("排到末尾");
        QTest::newRow("Live transcript") << QStringLiteral("Live transcript") << QStringLiteral("实时字幕");
        QTest::newRow("Transcript") << QStringLiteral("Transcript") << QStringLiteral("字幕");
        QTest::newRow("Highlights") << QStringLiteral("Highlights") << QStringLiteral("高亮");
        QTest::newRow("Pick a room") << QStringLiteral("Pick a room") << QStringLiteral("选个分类");
        QTest::newRow("Editor's chart") << QStringLiteral("Editor's chart") << QStringLiteral("编辑推荐");
        QTest::newRow("Editor's pick") << QStringLiteral("Editor's pick") << QStringLiteral("编辑推荐");
        QTest::newRow("Search Apple's podcast directory…")
            << QStringLiteral("Search Apple's podcast directory…") << QStringLiteral("搜索 Apple 播客目录…");
        QTest::newRow("Or paste an RSS feed URL")
            << QStringLiteral("Or paste an RSS feed URL") << QStringLiteral("或粘贴 RSS feed URL");
        QTest::newRow("local results") << QStringLiteral("local results") << QStringLiteral("条本地结果");
        QTest::newRow("shows") << QStringLiteral("shows") << QStringLiteral("个节目");
        QTest::newRow("episodes") << QStringLiteral("episodes") << QStringLiteral("个单集");
        QTest::newRow("matches") << QStringLiteral("matches") << QStringLiteral("条匹配");
        QTest::newRow("Your") << QStringLiteral("Your") << QStringLiteral("你的");
        // A key may map to itself on purpose. The row still has to exist, because fixedRows asks
        // for the key before it compares the value.
        QTest::newRow("canon") << QStringLiteral("canon") << QStringLiteral("canon");
        QTest::newRow("Wenlo noticed") << QStringLiteral("Wenlo noticed") << QStringLiteral("Wenlo 注意到");
        QTest::newRow("Across") << QStringLiteral("Across") << QStringLiteral("跨");
        QTest::newRow("RECURRING") << QStringLiteral("RECURRING") << QStringLiteral("复现");
        QTest::newRow("CONNECTION") << QStringLiteral("CONNECTION") << QStringLiteral("连结");
        QTest::newRow("GAP") << QStringLiteral("GAP") << QStringLiteral("缺口");
        QTest::newRow("Used for UI labels and as the language C")
            << QStringLiteral("Used for UI labels and as the language Claude/GPT/Gemini reply in.")
            << QStringLiteral("用于界面文案，也作为 AI 回复的语言。");
        // The trailing space belongs to the key and to the translation, since more text is joined
        // on after it. lookup_data shows that the same words without the space are not found.
        QTest::newRow("Transcribed · ") << QStringLiteral("Transcribed · ") << QStringLiteral("已转录 · ");
        QTest::newRow("STREAMING ·") << QStringLiteral("STREAMING ·") << QStringLiteral("流式生成 ·");
        QTest::newRow("auto · 99.4% confidence")
            << QStringLiteral("auto · 99.4% confidence") << QStringLiteral("自动 · 99.4% 置信度");
        QTest::newRow("lines") << QStringLiteral("lines") << QStringLiteral("条");
        QTest::newRow("left") << QStringLiteral("left") << QStringLiteral("剩余");
        QTest::newRow("Wenlo · listening") << QStringLiteral("Wenlo · listening") << QStringLiteral("Wenlo · 收听中");
        QTest::newRow("haiku-4.5") << QStringLiteral("haiku-4.5") << QStringLiteral("haiku-4.5");
        QTest::newRow("Analyze with") << QStringLiteral("Analyze with") << QStringLiteral("用 AI 分析:");
        QTest::newRow("audio · 192 kbps") << QStringLiteral("audio · 192 kbps") << QStringLiteral("音频 · 192 kbps");
        QTest::newRow("words") << QStringLiteral("words") << QStringLiteral("字");
        QTest::newRow("中国") << QStringLiteral("中国") << QStringLiteral("中国");
        QTest::newRow("results") << QStringLiteral("results") << QStringLiteral("条结果");
        QTest::newRow("stops") << QStringLiteral("stops") << QStringLiteral("站");
        QTest::newRow("transcripts ·") << QStringLiteral("transcripts ·") << QStringLiteral("份字幕");
        QTest::newRow("ep") << QStringLiteral("ep") << QStringLiteral("集");
        QTest::newRow("Saved highlights · ")
            << QStringLiteral("Saved highlights · ") << QStringLiteral("已保存高亮 · ");
        QTest::newRow("Local · Orvane") << QStringLiteral("Local · Orvane") << QStringLiteral("本地 · Orvane");
        QTest::newRow("Cloud · OpenAI Whisper")
            << QStringLiteral("Cloud · OpenAI Whisper") << QStringLiteral("云端 · OpenAI Whisper");
        QTest::newRow("Base URL") << QStringLiteral("Base URL") << QStringLiteral("Base URL");
        QTest::newRow("Anthropic Claude") << QStringLiteral("Anthropic Claude") << QStringLiteral("Anthropic Claude");
        QTest::newRow("OpenAI") << QStringLiteral("OpenAI") << QStringLiteral("OpenAI");
        QTest::newRow("Google Gemini") << QStringLiteral("Google Gemini") << QStringLiteral("Google Gemini");
        QTest::newRow("Simplified Chinese output")
            << QStringLiteral("Simplified Chinese output") << QStringLiteral("繁体转简体");
        QTest::newRow("speakers") << QStringLiteral("speakers") << QStringLiteral("位说话人");
        QTest::newRow("available") << QStringLiteral("available") << QStringLiteral("可下载");
        // The adjacent literals are joined by the compiler into one key, so where a line is broken
        // doesn't matter, but the space before each break does.
        QTest::newRow("Tuvo is open infrastructure on the shoul") << QStringLiteral(
            "Tuvo is open infrastructure on the shoulders of open-source. These are the libraries "
            "that make it work.") << QStringLiteral("Tuvo 站在开源软件的肩膀上。以下是支撑它运行的库。");
        QTest::newRow("Audio transcription is performed locally")
            << QStringLiteral("Audio transcription is performed locally via Orvane on this computer. AI summaries and "
                              "Q&A use the provider configured above, calling that provider directly from this "
                              "computer — no Tuvo server is involved.")
            << QStringLiteral("转录使用 Orvane 在这台电脑上本地完成。AI "
                              "摘要与问答由上面配置的供应商提供，本机直接调用，不经过 Tuvo 的任何服务器。");
        QTest::newRow("OpenAI key console") << QStringLiteral("Get one at platform.openai.com → API keys.")
                                            << QStringLiteral("在 platform.openai.com → API keys 获取。");
        QTest::newRow("Anthropic key console") << QStringLiteral("Get one at console.anthropic.com → API keys.")
                                               << QStringLiteral("在 console.anthropic.com → API keys 获取。");
        QTest::newRow("Gemini key console") << QStringLiteral("Get one at aistudio.google.com → Get API key.")
                                            << QStringLiteral("在 aistudio.google.com → Get API key 获取。");
    }

    void fixedRows()
    {
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // Asked first because value() gives an empty string for a missing key; this way a lost row
        // and a changed translation fail on different lines.
        QVERIFY(L10n::zh_Hans().contains(english));
        QCOMPARE(L10n::zh_Hans().value(english), chinese);
    }

    void tableShape()
    {
        // Chinese is the one language with a table. Adding another changes this list and also the
        // rows of lookup_data that expect English for ja, es, fr and de.
        QCOMPARE(L10n::tables().keys(), QStringList { QStringLiteral("zh") });
        // An exact count, so adding or dropping a key in the table has to be matched here.
        QCOMPARE(L10n::zh_Hans().size(), 547);
        // trimmed() makes a value of nothing but spaces count as empty, and the key is printed to
        // tell which row failed.
        for (auto it = L10n::zh_Hans().cbegin(); it != L10n::zh_Hans().cend(); ++it)
            QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key()));
        // Plain translations: only the rows kept in Latin on purpose map to themselves.
        QCOMPARE(L10n::zh_Hans().value(QStringLiteral("Settings")), QStringLiteral("设置"));
        QCOMPARE(L10n::zh_Hans().value(QStringLiteral("Good evening")), QStringLiteral("晚上好"));
    }

    void languages_data()
    {
        QTest::addColumn<QString>("raw");
        // Besides being the enum's value, the number is used as an index into allCases() and
        // L10n::languages(), so both lists must keep the enum's order.
        QTest::addColumn<int>("language"); // -1: no language
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label"); // as the language menu shows it
        // The empty code of this row is never compared: automatic has no code of its own and takes
        // that of the system, which autoCodeFollowsSystem covers.
        QTest::newRow("auto") << "auto" << int(AppLanguage::Auto) << ""
                              << "Automatic";
        QTest::newRow("en") << "en" << int(AppLanguage::En) << "en"
                            << "English";
        QTest::newRow("zh-Hans") << "zh-Hans" << int(AppLanguage::ZhHans) << "zh"
                                 << "中文（简体）";
        QTest::newRow("ja") << "ja" << int(AppLanguage::Ja) << "ja"
                            << "日本語";
        QTest::newRow("es") << "es" << int(AppLanguage::Es) << "es"
                            << "Español";
        QTest::newRow("fr") << "fr" << int(AppLanguage::Fr) << "fr"
                            << "Français";
        QTest::newRow("de") << "de" << int(AppLanguage::De) << "de"
                            << "Deutsch";
        // From here on the values must be refused: the match is exact, so a different case, a
        // country code for a language, an empty text and an underscore all fail to parse.
        QTest::newRow("lower-case zh-hans") << "zh-hans" << -1 << ""
                                            << "";
        QTest::newRow("jp") << "jp" << -1 << ""
                            << "";
        QTest::newRow("empty") << "" << -1 << ""
                               << "";
        QTest::newRow("zh_Hans spelled as the case") << "zh_Hans" << -1 << ""
                                                     << "";
    }

    void languages()
    {
        QFETCH(QString, raw);
        QFETCH(int, language);
        QFETCH(QString, code);
        QFETCH(QString, label);
        const std::optional<Lang> parsed = AppLanguage::fromRawValue(raw);
        // The optional is flattened to -1 so that one comparison covers both the accepted and the
        // refused rows.
        QCOMPARE(parsed ? int(*parsed) : -1, language);
        if (!parsed) {
            // A setting that can't be read falls back to automatic instead of failing, and
            // languageInForce names that fallback, not the bad text. The checks further down need
            // a parsed value, hence the return.
            QCOMPARE(AppLanguage::fromSetting(raw), AppLanguage::Auto);
            QCOMPARE(L10n::languageInForce(raw), QStringLiteral("auto"));
            return;
        }
        // Parsing and writing back must give the same text, or a saved setting would change on its
        // next load.
        QCOMPARE(AppLanguage::rawValue(*parsed), raw);
        QCOMPARE(AppLanguage::allCases().at(language), *parsed);
        QCOMPARE(L10n::languageInForce(raw), raw);
        // The menu's entry at this index has to carry the same raw value, so that picking a label
        // stores the language it names.
        const QVariantMap choice = L10n::languages().at(language).toMap();
        QCOMPARE(choice.value(QStringLiteral("value")).toString(), raw);
        QCOMPARE(choice.value(QStringLiteral("label")).toString(), label);
        if (*parsed != AppLanguage::Auto) {
            // The Taiwanese system locale is there to be ignored: a language chosen outright keeps
            // its own code, so "de" stays "de" and doesn't become "zh".
            QCOMPARE(AppLanguage::lookupCode(*parsed, QLocale(QStringLiteral("zh_TW"))), code);
            // Only the first two letters are compared, since the locale's name may carry a script
            // or region after the language.
            QCOMPARE(AppLanguage::locale(*parsed).bcp47Name().left(2), code);
        }
    }

    void lookup_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("shown");
        const QString en = QStringLiteral("en_US");
        QTest::newRow("zh-Hans") << int(AppLanguage::ZhHans) << en << "Settings"
                                 << "设置";
        // A text missing from the table comes back unchanged, so an untranslated label shows in
        // English and not as a blank.
        QTest::newRow("zh-Hans, not a key") << int(AppLanguage::ZhHans) << en << "Subscribed to Foo"
                                            << "Subscribed to Foo";
        QTest::newRow("zh-Hans, trailing space missing") << int(AppLanguage::ZhHans) << en << "Transcribed ·"
                                                         << "Transcribed ·";
        // Keys are matched by case: "Settings" is in the table and "settings" is not.
        QTest::newRow("zh-Hans, case differs") << int(AppLanguage::ZhHans) << en << "settings"
                                               << "settings";
        QTest::newRow("shared value 1") << int(AppLanguage::ZhHans) << en << "In progress"
                                        << "继续收听";
        QTest::newRow("shared value 2") << int(AppLanguage::ZhHans) << en << "Editor's pick"
                                        << "编辑推荐";
        // The Chinese system must not leak into an explicit choice of English, nor into Japanese
        // below, which has no table and so shows the English text.
        QTest::newRow("en") << int(AppLanguage::En) << "zh_CN"
                            << "Settings"
                            << "Settings";
        QTest::newRow("ja") << int(AppLanguage::Ja) << "zh_CN"
                            << "Settings"
                            << "Settings";
        QTest::newRow("es") << int(AppLanguage::Es) << en << "Settings"
                            << "Settings";
        QTest::newRow("fr") << int(AppLanguage::Fr) << en << "Settings"
                            << "Settings";
        QTest::newRow("de") << int(AppLanguage::De) << en << "Settings"
                            << "Settings";
        // Automatic looks at the system's language and not its script: Traditional Chinese systems
        // get the same Simplified table.
        QTest::newRow("auto, Traditional Chinese system") << int(AppLanguage::Auto) << "zh_TW"
                                                          << "Settings"
                                                          << "设置";
        QTest::newRow("auto, Hong Kong system") << int(AppLanguage::Auto) << "zh_Hant_HK"
                                                << "Queue"
                                                << "队列";
        QTest::newRow("auto, English system") << int(AppLanguage::Auto) << en << "Settings"
                                              << "Settings";
        // POSIX and C name no real language, so they are treated as English.
        QTest::newRow("auto, POSIX system") << int(AppLanguage::Auto) << "POSIX"
                                            << "Settings"
                                            << "Settings";
        QTest::newRow("auto, C system") << int(AppLanguage::Auto) << "C"
                                        << "Settings"
                                        << "Settings";
    }

    void lookup()
    {
        QFETCH(int, language);
        QFETCH(QString, system);
        QFETCH(QString, english);
        QFETCH(QString, shown);
        // The static lookup takes both the language and the system locale, so the shared instance
        // is neither read nor changed here. Lang(language) turns the column's int back into the
        // enum.
        QCOMPARE(L10n::lookup(english, Lang(language), QLocale(system)), shown);
    }

    void autoCodeFollowsSystem_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("code");
        QTest::newRow("C") << "C"
                           << "en";
        QTest::newRow("POSIX") << "POSIX"
                               << "en";
        QTest::newRow("Traditional Chinese") << "zh_TW"
                                             << "zh";
        // A region is dropped from the code: de_AT gives "de". German has no table, so the code
        // says which language is in force, not that translations exist.
        QTest::newRow("German") << "de_AT"
                                << "de";
    }

    void autoCodeFollowsSystem()
    {
        QFETCH(QString, system);
        QFETCH(QString, code);
        QCOMPARE(AppLanguage::lookupCode(AppLanguage::Auto, QLocale(system)), code);
        // The locale is the system's own, region included, even where the code differs: for "C"
        // the code is "en" while the locale stays C.
        QCOMPARE(AppLanguage::locale(AppLanguage::Auto, QLocale(system)), QLocale(system));
    }

    void instanceFollowsSetting()
    {
        L10n *l10n = L10n::instance();
        // Set up before the first switch, so each change from here on is counted.
        QSignalSpy changed(l10n, &L10n::languageChanged);
        l10n->setLanguageFromSetting(QStringLiteral("zh-Hans"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(l10n->code(), QStringLiteral("zh"));
        QCOMPARE(l10n->lookup(QStringLiteral("Queue")), QStringLiteral("队列"));
        // The translator serves Qt's own lookups too; what it does not know stays as written.
        QCOMPARE(QCoreApplication::translate("Any", "Queue"), QStringLiteral("队列"));
        QCOMPARE(QCoreApplication::translate("Any", "Playback sped up"), QStringLiteral("Playback sped up"));

        l10n->setLanguageFromSetting(QStringLiteral("zh-Hans"));
        QCOMPARE(changed.size(), 1); // unchanged: no notification
        // "jp" doesn't parse, so the instance goes to automatic. That is a change from Chinese,
        // hence the second signal, even though the setting itself was unusable.
        l10n->setLanguageFromSetting(QStringLiteral("jp"));
        QCOMPARE(l10n->language(), AppLanguage::Auto);
        QCOMPARE(changed.size(), 2);
    }

    // A text with a count takes the form of that count, in C++ as in QML; Chinese has one form, and the
    // languages without a table take the English ones.
    void countsTakeTheirPluralForm_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en, 1") << int(AppLanguage::En) << 1 << "1 line";
        // Zero takes the plural, like 2 and 21; the singular is for exactly 1 and not for numbers
        // ending in 1.
        QTest::newRow("en, 0") << int(AppLanguage::En) << 0 << "0 lines";
        QTest::newRow("en, 2") << int(AppLanguage::En) << 2 << "2 lines";
        QTest::newRow("en, 21") << int(AppLanguage::En) << 21 << "21 lines";
        QTest::newRow("de, 1") << int(AppLanguage::De) << 1 << "1 line";
        QTest::newRow("zh-Hans, 1") << int(AppLanguage::ZhHans) << 1 << "1 条";
        QTest::newRow("zh-Hans, 12") << int(AppLanguage::ZhHans) << 12 << "12 条";
    }
    void countsTakeTheirPluralForm()
    {
        QFETCH(int, language);
        QFETCH(int, count);
        QFETCH(QString, shown);
        // Set before the engine and the component exist, so the binding's first evaluation already
        // uses this language.
        L10n::instance()->setLanguage(Lang(language));
        // Qt hands the count to the translator to choose the form and puts the number in place of
        // %n, so 21 gives "21 lines".
        QCOMPARE(QCoreApplication::translate("TranscribeStore", "%n lines", nullptr, count), shown);

        QQmlEngine engine;
        // The Tuvo module is imported from a directory fixed at build time, so the test doesn't
        // depend on where it is started.
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Tuvo
            QtObject {
                property int count
                property string text: qsTr("%n lines", "", count)
            })",
            QUrl());
        // The count is set during creation, before the bindings are first evaluated, so the text
        // is right without a later change. The pointer owns the object and, declared last,
        // releases it before the component and the engine.
        std::unique_ptr<QObject> object(component.createWithInitialProperties({ { QStringLiteral("count"), count } }));
        // A failed import or a syntax error yields a null object; the component's error text then
        // says why.
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), shown);
    }

    // Every text with a count has its English forms, and Chinese has each of them too.
    void everyCountHasItsForms()
    {
        const L10n::Plurals english = L10n::plurals().value(QStringLiteral("en"));
        // Without this an empty table would pass, since the loop below would have nothing to
        // check.
        QVERIFY(!english.isEmpty());
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            // Both forms are needed: "one" serves a count of 1 and "other" the rest. A missing
            // form would leave some counts without a text.
            QVERIFY2(!it->value(QStringLiteral("one")).isEmpty(), qPrintable(it.key()));
            QVERIFY2(!it->value(QStringLiteral("other")).isEmpty(), qPrintable(it.key()));
            // Chinese needs no map of forms; its single form sits in the ordinary table under the
            // same key.
            QVERIFY2(L10n::zh_Hans().contains(it.key()), qPrintable(it.key()));
        }
    }

    void listsInWords_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("list");
        QTest::newRow("one") << int(AppLanguage::En) << QStringList { "OpenAI" } << "OpenAI";
        QTest::newRow("two") << int(AppLanguage::En) << QStringList { "OpenAI", "Anthropic" } << "OpenAI and Anthropic";
        // The Chinese joining word takes no spaces around it, so the separator as a whole depends
        // on the language and can't be a translated word set between two fixed spaces.
        QTest::newRow("Chinese") << int(AppLanguage::ZhHans) << QStringList { "OpenAI", "Anthropic" }
                                 << "OpenAI和Anthropic";
    }
    void listsInWords()
    {
        QFETCH(int, language);
        QFETCH(QStringList, names);
        QFETCH(QString, list);
        L10n::instance()->setLanguage(Lang(language));
        // Uses the instance's language, unlike the static lookup, so it has to be set first.
        QCOMPARE(L10n::instance()->listInWords(names), list);
    }

    void qmlBindingsFollowLanguage()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(TUVO_QML_IMPORT_DIR));
        QQmlComponent component(&engine);
        // qsTr is evaluated again when the engine retranslates. A plain method call such as
        // L10n.lookup gives a binding nothing to watch, so the second property reads L10n.code
        // first: the comma discards its value, but the read ties the binding to the code's change
        // signal. Without it viaLookup would keep its first text.
        component.setData(R"(
            import QtQml
            import Tuvo
            QtObject {
                property string viaQsTr: qsTr("Library")
                property string viaLookup: L10n.code, L10n.lookup("Library")
            })",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // English is set outright because the automatic language would follow the machine running
        // the test.
        L10n::instance()->setLanguage(AppLanguage::En);
        QCOMPARE(object->property("viaQsTr").toString(), QStringLiteral("Library"));
        QCOMPARE(object->property("viaLookup").toString(), QStringLiteral("Library"));
        // The same object is read again after the switch, with no call to retranslate here:
        // setting the language has to be enough to refresh both bindings.
        L10n::instance()->setLanguage(AppLanguage::ZhHans);
        QCOMPARE(object->property("viaQsTr").toString(), QStringLiteral("资料库"));
        QCOMPARE(object->property("viaLookup").toString(), QStringLiteral("资料库"));
    }
};

TUVO_TEST_MAIN(TestL10n)
#include "tst_l10n.moc"
