import QtQuick
import QtQuick.Controls
import Qt.labs.folderlistmodel
import QtTest
import Tuvo
import TuvoTest

Item {
    id: top
    width: 1240
    height: 900

    TestEnvironment { id: testEnv }

    Component {
        id: pageComponent
        EpisodeView {
            env: testEnv
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    TestCase {
        name: "EpisodeView"
        when: windowShown

        readonly property AppStore store: Fixture.store
        property int serial: 0

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
            Fixture.reset();
            L10n.setLanguageFromSetting("en");
        }

        // A fresh episode id per test: the AI state of an episode lasts for the run.
        function seed(lines) {
            const id = "show_ev" + (++serial);
            const show = Fixture.addShow(id, new Date(Date.UTC(2026, 0, 1)), "The Long Table");
            const episode = Fixture.addEpisode(show, id + "_ep_1", new Date(Date.UTC(2026, 0, 2)));
            if (lines)
                Fixture.addTranscript(episode, lines);
            return episode;
        }
        function open(episode) {
            const page = createTemporaryObject(pageComponent, top,
                                               { episodeId: episode.id, width: top.width, height: top.height });
            verify(page);
            waitForRendering(page);
            return page;
        }
        function configure() {
            const settings = store.settings;
            settings.anthropicKey = "sk-test";
            store.saveSettings(settings);
        }
        function anthropic(object) {
            return JSON.stringify({ content: [{ type: "text", text: JSON.stringify(object) }] });
        }
        function lines(count) {
            const list = [];
            for (let i = 0; i < count; ++i)
                list.push({ t: i * 10, text: "Line " + i });
            return list;
        }
        // Laid out where it can be clicked: a chip made since the last frame has no width until the layouts
        // around it have run.
        function placed(item) {
            return item.visible && item.width > 0 && item.height > 0;
        }
        function toasts() {
            return Fixture.toasts();
        }

        // A title of 300 characters wraps as it needs; the page then scrolls, so the bottom of both columns
        // can be brought into the window.
        function test_aLongTitleLeavesThePageBottomInReach() {
            const episode = seed(lines(3));
            episode.title = "A title that goes on ".repeat(15);
            const page = createTemporaryObject(pageComponent, top, { episodeId: episode.id, width: 1000, height: 700 });
            waitForRendering(page);
            const title = findChild(page, "episodeTitle");
            verify(title.lineCount > 2, "the title wraps freely");
            const scroll = page.scroll;
            tryVerify(() => scroll.interactive);
            scroll.contentY = scroll.contentHeight - scroll.height;
            waitForRendering(page);
            const inspector = findChild(page, "aiInspector");
            const bottom = inspector.mapToItem(page, 0, inspector.height).y;
            verify(bottom <= page.height, "the inspector ends at " + bottom + " of " + page.height);
        }

        function test_notFound() {
            const page = createTemporaryObject(pageComponent, top, { episodeId: "nothing" });
            verify(findChild(page, "notFound").visible);
            mouseClick(findChild(page, "backButton"));
            compare(store.view.kind, AppView.ListenNow);
        }

        function test_opensOnTheTranscriptWhenThereIsOne() {
            compare(open(seed()).tab, "description");
            const page = open(seed(lines(3)));
            compare(page.tab, "transcript");
            compare(findChild(page, "transcriptList").count, 3);
        }

        function test_heightRule_data() {
            return [{ tag: "short", height: 830, columns: 420 }, { tag: "1000", height: 1000, columns: 590 },
                    { tag: "1200", height: 1200, columns: 790 }];
        }
        function test_heightRule(data) {
            const page = open(seed());
            page.height = data.height;
            compare(page.tabContentHeight, data.columns);
        }

        function test_playLabelFollowsWhatWasHeard_data() {
            return [{ tag: "new", played: 0, label: "Play" }, { tag: "begun", played: 0.4, label: "Resume" },
                    { tag: "heard through", played: 1, label: "Replay" }];
        }
        function test_playLabelFollowsWhatWasHeard(data) {
            const episode = seed();
            episode.played = data.played;
            compare(findChild(open(episode), "playButton").text, data.label);
        }

        function test_playAndKeyboard() {
            const episode = seed();
            const page = open(episode);
            const play = findChild(page, "playButton");
            compare(play.text, "Play");
            play.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(store.player.currentEpisodeID, episode.id);
            tryCompare(play, "text", "Pause");
            // Tab moves from play to the next action, which Return runs.
            keyClick(Qt.Key_Tab);
            verify(findChild(page, "downloadButton").activeFocus);
        }

        // The header's buttons hold their minimum widths in every language, their labels centred in them:
        // in Chinese, where the labels are short, the room is shared out on both sides. (The minimums hold
        // for the whole button, paddings included, so that the row fits the smallest window.)
        function test_headerLabelsStandCentredInTheirButtons_data() {
            return [{ tag: "en", language: "en" }, { tag: "zh-Hans", language: "zh-Hans" }];
        }
        function test_headerLabelsStandCentredInTheirButtons(data) {
            L10n.setLanguageFromSetting(data.language);
            const page = open(seed());
            const minimums = { playButton: 78, downloadButton: 130, transcribeButton: 130, shareButton: 80 };
            for (const name in minimums) {
                const button = findChild(page, name);
                verify(button.width >= minimums[name], name);
                const row = button.contentItem.children[0];
                const left = row.mapToItem(button, 0, 0).x;
                const right = button.width - left - row.width;
                verify(Math.abs(left - right) <= 1, name + ": " + left + " on the left, " + right + " on the right");
            }
            if (data.language === "zh-Hans")
                verify(findChild(page, "downloadButton").contentItem.children[0].mapToItem(page, 0, 0).x
                       - findChild(page, "downloadButton").mapToItem(page, 0, 0).x > 40);
        }

        function test_downloadAndRemoveWithConfirmation() {
            const episode = seed();
            const page = open(episode);
            const button = findChild(page, "downloadButton");
            compare(button.text, "Download");
            mouseClick(button);
            verify(testEnv.downloads.job(episode.id).running);
            mouseClick(button); // a running download is cancelled without asking
            tryVerify(() => !testEnv.downloads.job(episode.id));
            episode.downloaded = true;
            compare(button.text, "Downloaded");
            verify(Qt.colorEqual(button.symbolColor, Tokens.successPrimary));
            mouseClick(button);
            const dialog = findChild(page, "removeDownloadDialog");
            tryVerify(() => dialog.opened);
            keyClick(Qt.Key_Escape); // Escape changes nothing
            tryVerify(() => !dialog.opened);
            verify(episode.downloaded);
            mouseClick(button);
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.contentItem, "confirmAction"));
            verify(!episode.downloaded);
            compare(toasts(), ["Download removed"]);
        }

        // A download that failed says so with Retry, and claims no progress beside it.
        function test_aFailedDownloadShowsItsErrorAndRetry() {
            const episode = seed();
            const audio = episode.audioUrl;
            episode.audioUrl = "http://127.0.0.1:9/refused.mp3";
            const page = open(episode);
            mouseClick(findChild(page, "downloadButton"));
            tryVerify(() => testEnv.downloads.job(episode.id) !== null && !testEnv.downloads.job(episode.id).running);
            const status = findChild(page, "jobStatus");
            const error = findChild(status, "downloadError");
            tryVerify(() => error.visible);
            verify(findChild(error, "errorText").text !== "");
            compare(findChild(status, "downloadRight").text, "");
            compare(findChild(page, "downloadButton").text, "Download");
            episode.audioUrl = audio;
            mouseClick(findChild(error, "retryButton"));
            tryVerify(() => testEnv.downloads.job(episode.id).running);
            verify(!error.visible);
            testEnv.downloads.cancel(episode.id);
        }

        function test_cloudTranscriptionWithoutKeyOpensSettings() {
            const settings = store.settings;
            settings.transcribeEngine = "openai";
            store.saveSettings(settings);
            const page = open(seed());
            mouseClick(findChild(page, "transcribeButton"));
            compare(toasts(), ["Add your OpenAI API key in Settings to transcribe"]);
            compare(store.view.kind, AppView.Settings);
            compare(page.tab, "description");
        }

        function test_modelPickerOnceThenTranscribes() {
            const settings = store.settings;
            settings.transcribeEngine = "local";
            settings.localWhisperPicked = false;
            settings.localWhisperModel = "openai_whisper-small";
            store.saveSettings(settings);
            const episode = seed();
            const page = open(episode);
            mouseClick(findChild(page, "transcribeButton"));
            verify(page.pickingModel);
            compare(page.pickerSelection, "openai_whisper-small");
            // Closing changes nothing; the next press opens it again.
            mouseClick(findChild(page, "pickerClose"));
            verify(!page.pickingModel);
            mouseClick(findChild(page, "transcribeButton"));
            verify(page.pickingModel);
            waitForRendering(page);
            // As in the settings: the size of the model's file on the hub.
            compare(findChild(findChild(page, "modelOption-Fast"), "modelCaption").text, "~252 MB · ~5 min/h · basic");
            mouseClick(findChild(page, "modelOption-Balanced"));
            compare(page.pickerSelection, "openai_whisper-medium");
            const go = findChild(page, "downloadAndGo");
            go.forceActiveFocus();
            keyClick(Qt.Key_Return); // reachable from the keyboard too

            verify(!page.pickingModel);
            compare(store.settings.localWhisperModel, "openai_whisper-medium");
            verify(store.settings.localWhisperPicked);
            compare(page.tab, "transcript");
            testEnv.transcribes.cancel(episode.id);
        }

        function test_reTranscriptionShowsPlaceholdersInPlaceOfTheOldLines() {
            const settings = store.settings;
            settings.transcribeEngine = "local";
            settings.localWhisperPicked = true;
            store.saveSettings(settings);
            const episode = seed(lines(3));
            const page = open(episode);
            const list = findChild(page, "transcriptList");
            tryCompare(list, "count", 3);
            const placeholders = findChild(list, "transcriptPlaceholders");
            compare(placeholders.rows, 0);
            mouseClick(findChild(page, "transcribeButton"));
            // The audio is still coming: no line has streamed, so the old ones give way to four placeholders,
            // under a banner that belongs to the list's scrolled content.
            tryCompare(list, "count", 0);
            compare(placeholders.rows, 4);
            let banner = null;
            tryVerify(() => (banner = findChild(list, "transcribingBanner")) !== null && banner.visible);
            let inList = false;
            for (let item = banner; item !== null; item = item.parent)
                inList = inList || item === list.contentItem;
            verify(inList);
            compare(episode.transcriptLineCount, 3); // kept until the new transcript replaces it
            testEnv.transcribes.cancel(episode.id);
            tryCompare(list, "count", 3);
            compare(placeholders.rows, 0);
        }

        // The transcript rows the user sees, top to bottom: the list's rows drawn inside its window.
        function rowsOnScreen(list) {
            const rows = [];
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i);
                if (!item || !item.visible)
                    continue;
                const top = item.y - list.contentY;
                if (top + item.height > 0 && top < list.height)
                    rows.push(item);
            }
            return rows.sort((a, b) => a.y - b.y);
        }
        // Lines of different lengths, so rows of different heights, four seconds apart.
        function spoken(from, count) {
            const out = [];
            for (let i = from; i < from + count; ++i)
                out.push({ t: i * 4, text: "Line " + i + " " + "word ".repeat(1 + (i * 7) % 23) });
            return out;
        }
        function useLocalEngine() {
            const settings = store.settings;
            settings.transcribeEngine = "local";
            settings.localWhisperPicked = true;
            store.saveSettings(settings);
        }

        // An on-device run streams its lines into the list, which follows the newest while the user leaves
        // it alone; when the run ends the stored transcript takes their place, in time order, each line
        // once, and the line being spoken is marked on its own row.
        function test_anOnDeviceRunStreamsThenShowsTheStoredTranscriptInOrder() {
            useLocalEngine();
            const episode = seed();
            Fixture.placeAudio(episode);
            const windows = [spoken(0, 6), spoken(6, 6), spoken(12, 6), spoken(18, 6), spoken(24, 6)];
            Fixture.scriptSpeech(windows, spoken(0, 30));
            const page = open(episode);
            const list = findChild(page, "transcriptList");
            mouseClick(findChild(page, "transcribeButton"));
            compare(page.tab, "transcript");
            for (let w = 0; w < windows.length - 1; ++w) {
                Fixture.releaseSpeech();
                tryCompare(list, "count", (w + 1) * 6);
                waitForRendering(list);
                // The newest line is in sight.
                tryVerify(() => rowsOnScreen(list).some(row => row.time === windows[w][5].t), 5000,
                          "line " + windows[w][5].t + " s on screen");
            }
            // Once the user scrolls back to read, new lines leave the list where it is.
            mouseWheel(list, list.width / 2, list.height / 2, 0, 1200);
            tryVerify(() => !list.moving, 5000, "the list came to rest");
            const reading = rowsOnScreen(list)[0].time;
            verify(!rowsOnScreen(list).some(row => row.time === windows[3][5].t), "scrolled back");
            Fixture.releaseSpeech();
            tryCompare(list, "count", 30);
            waitForRendering(list);
            compare(rowsOnScreen(list)[0].time, reading);
            Fixture.releaseSpeech();
            tryVerify(() => testEnv.transcribes.job(episode.id) === null, 5000, "the run ended");
            compare(episode.transcriptLineCount, 30);
            tryCompare(list, "count", 30);
            // The reader keeps their place.
            tryVerify(() => rowsOnScreen(list).length > 0 && rowsOnScreen(list)[0].time === reading, 5000,
                      "line " + reading + " s still at the top");
            waitForRendering(list);
            for (const at of [0, list.contentHeight / 2, list.contentHeight]) {
                list.contentY = Math.min(at, list.contentHeight - list.height) + list.originY;
                waitForRendering(list);
                const times = rowsOnScreen(list).map(row => row.time);
                verify(times.length > 2, "rows on screen at " + at);
                for (let i = 1; i < times.length; ++i)
                    verify(times[i] > times[i - 1], "rows in time order: " + times.join(", "));
            }
            // Playing from a line marks that line's own row.
            list.positionViewAtIndex(20, ListView.Center);
            waitForRendering(list);
            const row = rowsOnScreen(list).find(item => item.time === 80);
            verify(row, "the row of 1:20");
            mouseClick(row);
            tryVerify(() => row.isActive);
            compare(rowsOnScreen(list).filter(item => item.isActive).length, 1);
        }

        function test_deleteTranscriptWithConfirmation() {
            const episode = seed(lines(2));
            episode.aiSummary = "S";
            const page = open(episode);
            mouseClick(findChild(page, "deleteTranscript"));
            const dialog = findChild(page, "deleteTranscriptDialog");
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.contentItem, "confirmCancel"));
            tryVerify(() => !dialog.opened);
            compare(episode.transcriptLineCount, 2);
            mouseClick(findChild(page, "deleteTranscript"));
            tryVerify(() => dialog.opened);
            mouseClick(findChild(dialog.contentItem, "confirmAction"));
            compare(episode.transcriptLineCount, 0);
            verify(!episode.transcribed);
            compare(episode.aiSummary, "");
            verify(findChild(page, "transcribeFirst").visible);
        }

        function test_analyseFromTheInvitation() {
            configure();
            Fixture.serve("/v1/messages", anthropic({ summary: "The gist.", takeaways: [{ text: "One", t: 12 }],
                                                      concepts: [{ name: "Focus", cluster: "Mind" }] }));
            const episode = seed(lines(3));
            const page = open(episode);
            mouseClick(findChild(page, "analyzeButton"));
            tryCompare(episode, "aiSummary", "The gist.");
            compare(findChild(page, "summaryText").text, "The gist.");
            tryCompare(page.insight, "analyzing", false);
            compare(toasts(), ["AI analysis ready"]);
        }

        // A failed analysis stays said beside the pane, not only in a passing toast, and Try again runs it.
        function test_aFailedAnalysisIsShownWithTryAgain() {
            configure();
            Fixture.serve("/v1/messages", JSON.stringify({ error: { message: "overloaded" } }), "application/json", 529);
            const episode = seed(lines(3));
            const page = open(episode);
            mouseClick(findChild(page, "analyzeButton"));
            tryCompare(page.insight, "analyzing", false);
            const failure = findChild(page, "analysisError");
            tryVerify(() => placed(failure));
            verify(findChild(failure, "errorText").text.startsWith("AI failed: "), findChild(failure, "errorText").text);
            verify(findChild(page, "invitationLine").visible);
            page.aiTab = "takeaways";
            verify(failure.visible);
            Fixture.serve("/v1/messages", anthropic({ summary: "The gist.", takeaways: [], concepts: [] }));
            mouseClick(findChild(failure, "retryButton"));
            tryCompare(episode, "aiSummary", "The gist.");
            verify(!failure.visible);
        }

        function test_askShowsTheNewestAnswerWithCitations() {
            configure();
            Fixture.serve("/v1/messages", anthropic({ answer: "Because.", citations: [{ line: 1, t: 75 }] }));
            const episode = seed(lines(3));
            const page = open(episode);
            page.aiTab = "ask";
            const field = findChild(page, "askField");
            field.text = "   ";
            verify(!findChild(page, "askSend").enabled);
            // A suggestion fills the field and sends it.
            tryVerify(() => findChild(page, "suggestion") !== null);
            const suggestion = findChild(page, "suggestion");
            tryVerify(() => suggestion.enabled && placed(suggestion));
            mouseClick(suggestion);
            compare(field.text, suggestion.text);
            let answer = null;
            tryVerify(() => (answer = findChild(page, "answerText")) !== null && placed(answer)
                      && answer.text === "Because.");
            // The citation's chip is on screen under the answer and plays the episode from about its time.
            let chip = null;
            tryVerify(() => (chip = findChild(page, "citation")) !== null && placed(chip));
            compare(chip.text, "1:15");
            mouseClick(chip);
            compare(store.player.currentEpisodeID, episode.id);
            compare(store.player.currentTime, 75);
        }

        // The first shown item under `item` for which `test` holds.
        function shownItem(item, test) {
            if (item.visible && test(item))
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = shownItem(item.children[i], test);
                if (found)
                    return found;
            }
            return null;
        }

        // Through the real built-in save dialog, as a user does it: choose the format, type a name in the
        // dialog's own field (or keep the one proposed) and press Return.
        function test_exportThroughTheSaveDialog() {
            const episode = seed([{ t: 5, text: "First" }, { t: 65, text: "Second" }]);
            // A title from a feed that would lead outside the folder if decoded as an address.
            episode.title = "..%2Fescaped-by-title\n";
            const page = open(episode);
            const dialog = findChild(page, "saveDialog");
            const documents = Fixture.documentsFolder().toString();
            const scratch = Fixture.scratchFolder().toString();
            // What is typed (null: the proposed name is kept) and where the file must land.
            const cases = [
                [null, documents + "/-2Fescaped-by-title.txt"],
                ["notes.txt", documents + "/notes.txt"],
                ["draft", documents + "/draft.txt"],
                ["a%2Fb.txt", documents + "/a%2Fb.txt"],
                ["../beside.txt", scratch + "/beside.txt"],
                // The folder last saved to is where the dialog opens next.
                ["again.txt", scratch + "/again.txt"],
            ];
            let saved = null;
            const folderOf = file => file.substring(0, file.lastIndexOf("/"));
            for (const [typed, expected] of cases) {
                const folder = folderOf(expected);
                mouseClick(findChild(page, "shareButton"));
                const menu = findChild(page, "shareMenu");
                tryVerify(() => menu.opened);
                mouseClick(findChild(menu.contentItem, "exportPlainText"));
                tryVerify(() => dialog.visible);
                compare(dialog.currentFolder.toString(), typed === "again.txt" ? scratch : documents);
                const field = shownItem(Overlay.overlay, item => item.objectName === "fileNameTextField");
                verify(field, "the dialog's name field");
                // The dialog lists its folder on a thread of its own, and a listing that arrives sets the name
                // field again: as a user does, wait until the folder shows the file saved there last.
                const files = shownItem(Overlay.overlay, item => item.objectName === "fileDialogListView");
                verify(files, "the dialog's list of files");
                const savedHere = saved !== null && folderOf(saved.toString()) === dialog.currentFolder.toString();
                tryVerify(() => files.model.status === FolderListModel.Ready
                          && (!savedHere || files.model.indexOf(saved) !== -1));
                waitForItemPolished(files);
                verify(shownItem(Overlay.overlay, item => item instanceof Button && item.text === "Save"),
                       "a Save button");
                mouseClick(field);
                if (typed !== null) {
                    keySequence(StandardKey.SelectAll);
                    for (const c of typed)
                        keyClick(c);
                }
                compare(field.text, typed !== null ? typed : "-2Fescaped-by-title.txt");
                const spy = createTemporaryObject(signalSpy, top, { target: ShareExport, signalName: "exported" });
                keyClick(Qt.Key_Return);
                spy.wait();
                tryVerify(() => !dialog.visible);
                compare(decodeURIComponent(spy.signalArguments[0][0].toString()), expected);
                saved = spy.signalArguments[0][0];
                const text = Fixture.readFile(spy.signalArguments[0][0]);
                verify(text.startsWith("..%2Fescaped-by-title\n\n"), text);
                verify(text.endsWith("\n[00:05] First\n[01:05] Second\n"), text);
            }
            compare(Fixture.readFile(scratch + "/escaped-by-title.txt"), "");
            compare(toasts(), []);
        }

        function test_savingAndRemovingAHighlightFromARow() {
            const episode = seed(lines(3));
            const page = open(episode);
            const list = findChild(page, "transcriptList");
            tryVerify(() => list.itemAtIndex(1) !== null && list.height > 0);
            const row = list.itemAtIndex(1);
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton);
            const menu = findChild(row, "rowMenu");
            tryVerify(() => menu.opened);
            mouseClick(menu.itemAt(0));
            compare(toasts(), ["Highlight saved"]);
            page.tab = "highlights";
            const highlights = findChild(page, "highlightList");
            tryCompare(highlights, "count", 1);
            compare(highlights.model.get(0).quote, "Line 1");
            compare(highlights.model.get(0).at, 10);
            // A short quote's card hugs it, in the middle of the tab.
            let card = null;
            tryVerify(() => (card = findChild(highlights, "highlightCard")) !== null && card.width > 0);
            verify(card.width < highlights.width / 2, card.width + " of " + highlights.width);
            fuzzyCompare(card.x + card.width / 2, highlights.width / 2, 1);
            let remove = null;
            tryVerify(() => (remove = findChild(highlights, "highlightRemove")) !== null);
            mouseClick(remove);
            tryCompare(highlights, "count", 0);
            compare(episode.highlights.length, 0);
            compare(toasts(), ["Highlight saved"]);
        }

        function test_suggestedQuestionsFromTheProvider() {
            configure();
            Fixture.serve("/v1/messages", anthropic({ questions: ["Who is Ada?", "Why the long table?"] }));
            const episode = seed(lines(3));
            const page = open(episode);
            page.aiTab = "ask";
            tryCompare(page.insight, "suggestedQuestions", ["Who is Ada?", "Why the long table?"]);
            const chips = findChild(page, "suggestions");
            tryVerify(() => findChild(chips, "suggestion") !== null);
            const chip = findChild(chips, "suggestion");
            tryVerify(() => placed(chip));
            verify(chip.text === "Who is Ada?" || chip.text === "Why the long table?", chip.text);
            // Pressing a chip asks it; the reply is the answer to that question.
            Fixture.serve("/v1/messages", anthropic({ answer: "A guest.", citations: [] }));
            const asked = Fixture.requestCount("/v1/messages");
            mouseClick(chip);
            compare(findChild(page, "askField").text, chip.text);
            tryCompare(page.insight, "askAnswer", "A guest.");
            compare(Fixture.requestCount("/v1/messages"), asked + 1);
        }

        // The episode plays from the line's own moment, and that line is the one marked as spoken.
        function test_tappingALinePlaysFromIt() {
            const episode = seed(lines(5));
            const page = open(episode);
            const list = findChild(page, "transcriptList");
            tryCompare(list, "count", 5);
            tryVerify(() => list.width > 0 && list.height > 0 && list.itemAtIndex(2) !== null);
            const row = list.itemAtIndex(2);
            verify(!row.isActive);
            mouseClick(row);
            compare(store.player.currentEpisodeID, episode.id);
            compare(store.player.currentTime, 20);
            tryVerify(() => row.isActive);
            verify(!list.itemAtIndex(1).isActive && !list.itemAtIndex(3).isActive);
        }

        function test_descriptionLinksAreEscaped() {
            const episode = seed();
            episode.episodeDescription = "if a < b & c, see https://example.org/a";
            const page = open(episode);
            const text = findChild(page, "descriptionText").text;
            verify(text.indexOf("a &lt; b &amp; c") >= 0, text);
            verify(text.indexOf('<a href="https://example.org/a">') >= 0, text);
        }
    }
}
