import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: top
    width: 1440
    height: 920

    // The settings page as the program shows it, so that a saved language reaches the whole window.
    ContentView {
        id: content
        anchors.fill: parent
        store: Fixture.store
        updater: Fixture.updater
        downloads: Fixture.downloads
        transcribes: Fixture.transcribes
        taskCenter: Fixture.taskCenter
        modelContext: Fixture.modelContext
    }

    TestCase {
        name: "SettingsView"
        when: windowShown

        readonly property AppStore store: Fixture.store
        readonly property string small: "openai_whisper-small"
        readonly property string medium: "openai_whisper-medium"
        readonly property string large: "openai_whisper-large-v3-v20240930_turbo"

        function init() {
            failOnWarning(/./);
            Fixture.reset();
        }

        function cleanup() {
            L10n.setLanguageFromSetting("en");
        }

        // The settings page, opened over the stored settings changed by `change`.
        function open(change) {
            const stored = store.settings;
            if (change)
                change(stored);
            store.saveSettings(stored);
            store.goTo(AppView.ListenNow, "");
            store.goTo(AppView.Settings, "");
            tryVerify(() => content.page && content.page.draft !== undefined);
            // The page stack takes no clicks while it moves.
            tryVerify(() => !findChild(content, "pageStack").busy);
            return content.page;
        }

        // A click on something of the page, scrolled into view first. The page lays out what a change shows
        // only before its next frame: a click before that can meet a view just shown, which lies over the
        // item until then (the Gemini fields over the providers).
        function click(item) {
            tryVerify(() => !Fixture.layoutPending(item), 5000, "the page has laid out what the test changed");
            content.page.reveal(item);
            mouseClick(item);
        }

        function status(page) {
            return findChild(page, "saveStatusText").text;
        }

        // The visible things under `item` that Tab reaches, in the order Tab visits them.
        function tabStops(item, into) {
            if (!item.visible)
                return into;
            if (item.activeFocusOnTab && item.enabled)
                into.push(item);
            for (let i = 0; i < item.children.length; ++i)
                tabStops(item.children[i], into);
            return into;
        }

        function segment(page, controlName, label) {
            return Array.from(findChild(page, controlName).children).find(c => c.text === label);
        }

        function test_editsSaveOnce600msAfterTheLastChange() {
            const page = open(s => s.userName = "Ada");
            const name = findChild(page, "userNameField");
            compare(name.text, "Ada");
            compare(status(page), "Changes save automatically");
            Fixture.advance(5000);
            compare(status(page), "Changes save automatically"); // opening is no edit

            name.forceActiveFocus();
            name.selectAll();
            keyClick("B");
            Fixture.advance(400);
            keyClick(Qt.Key_O);
            compare(status(page), "Editing…");
            Fixture.advance(599);
            compare(store.settings.userName, "Ada");
            Fixture.advance(1);
            compare(store.settings.userName, "Bo");
            tryCompare(findChild(page, "saveStatusText"), "text", "Saved");
            Fixture.advance(1500);
            compare(status(page), "Changes save automatically");
        }

        function test_leavingThePageSavesAWaitingEdit() {
            const page = open();
            findChild(page, "userNameField").forceActiveFocus();
            keyClick(Qt.Key_Z);
            Fixture.advance(300);
            store.goTo(AppView.ListenNow, "");
            compare(store.settings.userName, "z");
        }

        function test_theLanguageTakesEffectOnceSaved() {
            const page = open();
            const menu = findChild(page, "appLanguageMenu");
            compare(menu.choices.map(c => c.label),
                    ["Automatic", "English", "中文（简体）", "日本語", "Español", "Français", "Deutsch"]);
            menu.forceActiveFocus();
            keyClick(Qt.Key_Return);
            tryVerify(() => menu.popup.opened);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            tryVerify(() => !menu.popup.visible);
            compare(menu.displayText, "中文（简体）");
            compare(findChild(page, "pageTitle").text, "Settings");
            Fixture.advance(600);
            compare(store.settings.appLanguage, "zh-Hans");
            tryCompare(findChild(page, "pageTitle"), "text", "设置");
            tryCompare(findChild(page, "saveStatusText"), "text", "已保存");
            // The language names and the English field labels stay as written.
            compare(menu.displayText, "中文（简体）");
            compare(menu.choices[0].label, "Automatic");
            const provider = findChild(page, "providerControl");
            compare(provider.parent.children[0].text, "Provider");
        }

        function test_escapeClosesAMenuAndChangesNothing() {
            const page = open();
            const menu = findChild(page, "transcribeLanguageMenu");
            compare(menu.displayText, "Auto-detect");
            menu.forceActiveFocus();
            keyClick(Qt.Key_Return);
            tryVerify(() => menu.popup.opened);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !menu.popup.visible);
            compare(page.draft.settings.transcribeLanguage, "");
            compare(status(page), "Changes save automatically");
        }

        function test_modelRowsFollowTheModelsFolder() {
            Fixture.placeModel(medium, true);
            Fixture.placeModel(small, true, false); // an interrupted download is no model
            const page = open(s => s.localWhisperModel = "no such model");
            const rows = findChild(page, "localModels");
            const byName = name => Array.from(rows.children).find(r => r.name === name);
            verify(!findChild(byName("Fast"), "downloadedBadge").visible);
            verify(findChild(byName("Balanced"), "downloadedBadge").visible);
            verify(!findChild(byName("Highest"), "downloadedBadge").visible);
            // Sizes: what each model's file on the hub holds.
            compare(byName("Fast").caption, "~252 MB · ~5 min/h · basic");
            compare(byName("Balanced").caption, "~785 MB · ~17 min/h · great");
            compare(byName("Highest").caption, "~834 MB · ~24 min/h · best");
            verify(["Fast", "Balanced", "Highest"].every(name => !byName(name).selected));

            // The name picks nothing; the radio button picks, also a second time.
            content.page.reveal(byName("Fast"));
            mouseClick(byName("Fast"), byName("Fast").width / 2, byName("Fast").height / 2);
            compare(page.draft.settings.localWhisperModel, "no such model");
            click(findChild(byName("Fast"), "modelRadio"));
            compare(page.draft.settings.localWhisperModel, small);
            verify(page.draft.settings.localWhisperPicked);
            verify(byName("Fast").selected);

            // The badges read the disk again when the rows come back.
            Fixture.placeModel(medium, false);
            click(segment(page, "engineControl", "Cloud · OpenAI Whisper"));
            verify(!rows.visible);
            verify(findChild(page, "cloudKeyCard").visible);
            click(segment(page, "engineControl", "Local · Orvane"));
            verify(!findChild(page, "cloudKeyCard").visible);
            tryVerify(() => byName("Balanced") && !findChild(byName("Balanced"), "downloadedBadge").visible);
        }

        function test_theOpenAIKeyRevealIsSharedByBothCards() {
            const page = open(s => {
                s.transcribeEngine = "openai";
                s.summaryProvider = "openai";
                s.openaiKey = "sk-123";
            });
            const summaryField = findChild(findChild(page, "openaiKey"), "keyField");
            const cloudField = findChild(findChild(page, "cloudKey"), "keyField");
            compare(summaryField.echoMode, TextInput.Password);
            compare(cloudField.echoMode, TextInput.Password);
            click(findChild(findChild(page, "cloudKey"), "revealButton"));
            compare(summaryField.echoMode, TextInput.Normal);
            compare(cloudField.echoMode, TextInput.Normal);
            compare(findChild(findChild(page, "openaiKey"), "revealButton").text, "Hide");
            click(findChild(findChild(page, "openaiKey"), "revealButton"));
            compare(cloudField.echoMode, TextInput.Password);

            // A key with a line break in it is refused where it is typed.
            cloudField.forceActiveFocus();
            cloudField.selectAll();
            cloudField.insert(0, "sk-one\nsk-two");
            cloudField.textEdited();
            verify(findChild(findChild(page, "cloudKey"), "keyProblem").visible);
        }

        // Keys the keyring refused are named as a list in words.
        function test_keysTheKeyringRefusedAreListed() {
            Fixture.failKeyring(["openaiKey", "anthropicKey"]);
            const page = open(s => s.transcribeEngine = "openai");
            for (const row of ["anthropicFields", "cloudKey"]) {
                const field = findChild(findChild(page, row), "keyField");
                content.page.reveal(field);
                field.forceActiveFocus();
                keyClick(Qt.Key_K);
            }
            Fixture.advance(600);
            tryCompare(findChild(page, "saveStatusText"), "text",
                       "Couldn't store the OpenAI and Anthropic keys in the keyring.");
        }

        function test_providersShowTheirOwnFields() {
            const page = open(s => s.summaryProvider = "mistral");
            const fields = ["anthropicFields", "openaiFields", "geminiFields", "customFields"];
            const shown = () => fields.filter(name => findChild(page, name).visible);
            compare(shown(), ["anthropicFields"]);
            const control = findChild(page, "providerControl");
            verify(Array.from(control.children).every(c => !c.chosen));

            click(segment(page, "providerControl", "Google Gemini"));
            compare(shown(), ["geminiFields"]);
            compare(page.draft.settings.summaryProvider, "gemini");
            const model = findChild(page, "geminiModelField");
            model.forceActiveFocus();
            model.selectAll();
            keyClick(Qt.Key_X);
            compare(page.draft.settings.geminiModel, "x");
            const presets = findChild(page, "geminiPresets");
            click(presets);
            tryVerify(() => presets.popup.opened);
            keyClick(Qt.Key_Tab);
            keyClick(Qt.Key_Return); // the second entry
            tryVerify(() => !presets.popup.visible);
            compare(page.draft.settings.geminiModel, "gemini-3.1-flash-lite");
            compare(model.text, "gemini-3.1-flash-lite");

            click(segment(page, "providerControl", "Custom (OpenAI-compatible)"));
            compare(shown(), ["customFields"]);
            compare(page.draft.settings.geminiModel, "gemini-3.1-flash-lite"); // kept for later
        }

        function test_connectionTest_data() {
            const reply = "a".repeat(41);
            return [
                { tag: "success", status: 200, body: { content: [{ type: "text", text: " " + reply + "\n" }] },
                  time: true, quote: "· “" + "a".repeat(40) + "…”", error: "" },
                { tag: "blank reply", status: 200, body: { content: [{ type: "text", text: "  " }] },
                  time: true, quote: "", error: "" },
                { tag: "bad key", status: 401, body: { error: "invalid x-api-key" },
                  time: false, quote: "", error: "Anthropic Claude failed (401): {\"error\":\"invalid x-api-key\"}" }
            ];
        }
        function test_connectionTest(data) {
            Fixture.serve("/v1/messages", JSON.stringify(data.body), "application/json", data.status, 200);
            const page = open(s => s.anthropicKey = "sk-ant-1");
            const button = findChild(page, "testConnectionButton");
            click(button);
            verify(!button.enabled);
            compare(button.text, "Testing…");
            tryVerify(() => button.enabled);
            compare(findChild(page, "testSuccess").visible, data.time);
            compare(findChild(page, "testFailure").visible, !data.time);
            if (data.time) {
                verify(/^OK · \d+ ms$/.test(findChild(page, "testTime").text));
                compare(findChild(page, "testQuote").text, data.quote);
                compare(findChild(page, "testQuote").visible, data.quote !== "");
            } else {
                compare(findChild(page, "testError").text, data.error);
            }
            // Editing what the test sent takes the outcome away.
            findChild(findChild(page, "anthropicFields"), "keyField").forceActiveFocus();
            keyClick(Qt.Key_2);
            verify(!findChild(page, "testSuccess").visible && !findChild(page, "testFailure").visible);
        }

        function test_updateRow() {
            // A check that takes a while: busy and disabled until it ends without an offer.
            Fixture.serve("/version.json", JSON.stringify({ version: "1.0.0", downloadURL: "https://tuvo.example/get" }),
                          "application/json", 200, 300);
            const page = open();
            const check = findChild(page, "checkButton");
            compare(findChild(page, "updateText").text, "You're on the latest version.");
            click(check);
            verify(!check.enabled);
            verify(findChild(page, "checkSpinner").visible);
            tryVerify(() => check.enabled);
            verify(!findChild(page, "checkSpinner").visible);
            verify(!findChild(page, "downloadButton").visible);
            compare(findChild(page, "versionText").text, "Tuvo v1.0.0");

            // A check that fails says so, not that the version is the latest, and Try again checks again.
            Fixture.serve("/version.json", "unavailable", "text/plain", 503);
            click(check);
            tryCompare(findChild(page, "updateText"), "text",
                       "Couldn't check for updates: The update information from the web site could not be read.");
            compare(check.text, "Try again");
            Fixture.serve("/version.json", JSON.stringify({ version: "1.0.0", downloadURL: "https://tuvo.example/get" }));
            click(check);
            tryCompare(findChild(page, "updateText"), "text", "You're on the latest version.");
            compare(check.text, "Check for updates");

            // An offer there when the page opens shows at once; Download opens it every time.
            Fixture.offerUpdate("9.4.0");
            L10n.setLanguageFromSetting("zh-Hans");
            const again = open();
            compare(findChild(again, "updateText").text, "Tuvo 9.4.0 可下载");
            click(findChild(again, "downloadButton"));
            click(findChild(again, "downloadButton"));
            compare(Fixture.openedUrls, ["https://tuvo.example/get", "https://tuvo.example/get"]);
        }

        function test_appearanceAndMaintenance() {
            const page = open(s => {
                s.accentHex = "#D06A3A";
                s.bloomStrength = 2;
            });
            const slider = findChild(page, "bloomSlider");
            compare(slider.parent.children[0].text, "Bloom strength · 2.00");
            const swatches = Array.from(findChild(page, "accentSwatches").children).filter(c => c.chosen !== undefined);
            verify(swatches.every(s => !s.chosen)); // upper-case letters match no swatch
            click(swatches[1]);
            compare(page.draft.settings.accentHex, "#0075de");
            slider.forceActiveFocus();
            keyClick(Qt.Key_Left);
            compare(page.draft.settings.bloomStrength, 1.35);
            compare(slider.parent.children[0].text, "Bloom strength · 1.35");

            Fixture.advance(600);
            const settings = store.settings;
            click(findChild(page, "rebuildButton"));
            compare(Fixture.toasts().slice(-1)[0], "Concepts rebuilt");
            compare(page.draft.settings, settings);
            tryCompare(findChild(page, "saveStatusText"), "text", "Saved");
        }

        function test_everyControlIsReachableWithTab() {
            const page = open(s => s.summaryProvider = "gemini");
            const stops = tabStops(page, []);
            verify(stops.length > 30);
            stops[0].forceActiveFocus();
            const reached = new Set([stops[0]]);
            for (let i = 0; i < stops.length * 2 && reached.size < stops.length; ++i) {
                keyClick(Qt.Key_Tab);
                reached.add(top.Window.window.activeFocusItem);
            }
            const missed = stops.filter(item => !reached.has(item)).map(item => item.Accessible.name || item.objectName);
            compare(missed, []);
            // Return works the switches.
            const chinese = page.draft.settings.simplifiedChinese;
            const toggle = stops.find(item => item.Accessible.name === "Simplified Chinese output");
            toggle.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(page.draft.settings.simplifiedChinese, !chinese);
        }
    }
}
