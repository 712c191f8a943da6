import QtQuick
import QtTest
import Tuvo
import TuvoTest

Item {
    id: root
    width: 1200
    height: 900

    TestEnvironment { id: testEnv }

    Component {
        id: listenNowPage
        ListenNowView {
            anchors.fill: parent
            env: testEnv
        }
    }

    QueueModel {
        id: queue
        context: Fixture.modelContext
    }

    TestCase {
        name: "ListenNowView"
        when: windowShown

        readonly property AppStore store: Fixture.store

        function day(n) { return new Date(Date.UTC(2026, 0, n)); }

        function init() {
            failOnWarning(/./);
            Fixture.reset();
            root.width = 1200;
        }

        function child(page, name) {
            const found = findChild(page, name);
            verify(found, name);
            return found;
        }
        // The delegates a Repeater made under `holder`, in order, those shown only.
        function shownCards(holder, property) {
            return Array.from(holder.children).filter(c => c[property] !== undefined && c.visible);
        }
        // The "Up next" rows the list has built, in queue order.
        function builtRows(page) {
            return Array.from(child(page, "upNextList").contentItem.children)
                .filter(c => c.isFirst !== undefined && c.index >= 0).sort((a, b) => a.index - b.index);
        }
        function queueRows(page) {
            return builtRows(page).filter(r => r.visible);
        }

        function test_greeting_data() {
            return [
                { tag: "night", hour: 4, name: "", line: "Good night, friend." },
                { tag: "morning", hour: 5, name: "Ada", line: "Good morning, Ada." },
                { tag: "afternoon", hour: 12, name: "Ada", line: "Good afternoon, Ada." },
                { tag: "evening", hour: 18, name: "<b>Bo</b>", line: "Good evening, <b>Bo</b>." },
            ];
        }
        function test_greeting(data) {
            Fixture.setNow(new Date(2026, 0, 5, data.hour, 30));
            const settings = store.settings;
            settings.userName = data.name;
            store.saveSettings(settings);
            const page = createTemporaryObject(listenNowPage, root);
            const greeting = child(page, "greeting");
            compare(greeting.Accessible.name, data.line);
            // The name is shown as it was typed, never read as markup.
            verify(greeting.text.indexOf("<b>Bo") < 0);
        }

        function test_emptyLibraryLeadsToBrowseAndSettings() {
            const page = createTemporaryObject(listenNowPage, root);
            verify(child(page, "emptyState").visible);
            for (const name of ["featuredCard", "inProgress", "upNext", "yourShows"])
                verify(!child(page, name).visible, name);

            waitForRendering(page);
            mouseClick(child(page, "browseButton"));
            compare(store.view.kind, AppView.Browse);
            mouseClick(child(page, "settingsButton"));
            compare(store.view.kind, AppView.Settings);

            // A first subscription replaces the panel.
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            Fixture.addEpisode(craft, "ep_a", day(2));
            tryCompare(child(page, "emptyState"), "visible", false);
            verify(child(page, "yourShows").visible);
            verify(child(page, "featuredCard").visible);
        }

        // Four in progress: the three newest show, the newest of all is featured until the queue has a head.
        function test_featuredAndInProgress() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            const episodes = [];
            for (let i = 1; i <= 5; ++i) {
                const episode = Fixture.addEpisode(craft, "ep_" + i, day(1 + i));
                episode.title = "Episode " + i;
                episode.played = i < 5 ? 0.25 : 0;
                episodes.push(episode);
            }
            Fixture.modelContext.save();

            const page = createTemporaryObject(listenNowPage, root);
            const featured = child(page, "featuredCard");
            compare(featured.episode.id, "ep_4");
            compare(child(featured, "featuredTitle").text, "Episode 4");
            compare(child(featured, "featuredPlay").text, "Resume · " + Fmt.time(450));
            const grid = child(page, "inProgress");
            tryVerify(() => shownCards(grid, "record").length === 3);
            compare(shownCards(grid, "record").map(c => c.record.id), ["ep_4", "ep_3", "ep_2"]);

            store.enqueue(episodes[0], "manual", true);
            tryCompare(featured, "episode", episodes[0]);
            compare(child(featured, "featuredPlay").text, "Resume · " + Fmt.time(450));

            // Finishing one leaves room for the fourth.
            episodes[3].played = 1;
            Fixture.modelContext.save();
            tryVerify(() => shownCards(grid, "record").map(c => c.record.id).join() === "ep_3,ep_2,ep_1");

            mouseClick(child(featured, "openEpisode"));
            compare(store.view.kind, AppView.Episode);
            compare(store.view.text, "ep_1");
        }

        // A real feed's long title, a description of chapter lines and long concept names: at the page
        // widths of the largest and the smallest window, everything of the card lies inside it.
        function test_theFeaturedCardHoldsItsContent_data() {
            return [{ tag: "1440 wide window", width: 1172 }, { tag: "smallest window", width: 812 }];
        }
        function test_theFeaturedCardHoldsItsContent(data) {
            root.width = data.width;
            const show = Fixture.addShow("show_long", day(1), "The Long Conversation With Friends Of The Show");
            const episode = Fixture.addEpisode(show, "ep_long", day(2));
            episode.title = "Episode 212: What we talk about when we talk about attention, habits and the "
                    + "slow work of changing your mind";
            let chapters = "";
            for (let i = 0; i < 14; ++i)
                chapters += "(" + (i * 4) + ":0" + (i % 10) + ") Chapter " + (i + 1) + " — a part of the talk with "
                        + "a name long enough to wrap\n";
            episode.episodeDescription = chapters;
            episode.aiConcepts = ["Deliberate practice over many seasons", "Attention restoration theory",
                                  "Cognitive load and working memory", "Habit stacking", "Fifth", "Sixth"];
            episode.played = 0.4;
            Fixture.modelContext.save();
            const page = createTemporaryObject(listenNowPage, root);
            const card = child(page, "featuredCard");
            waitForRendering(page);
            for (const name of ["featuredTitle", "featuredSummary", "conceptChips", "featuredPlay", "openEpisode",
                                "featuredMeta"]) {
                const part = child(card, name);
                const box = part.mapToItem(card, 0, 0, part.width, part.height);
                verify(box.x >= 0 && box.x + box.width <= card.width + 0.5,
                       name + " spans " + box.x + " to " + (box.x + box.width) + " of " + card.width);
                verify(box.y >= 0 && box.y + box.height <= card.height + 0.5,
                       name + " spans " + box.y + " to " + (box.y + box.height) + " of " + card.height);
            }
            // Its text is laid within its width: nothing cut at the right edge.
            for (const name of ["featuredTitle", "featuredSummary"]) {
                const text = child(card, name);
                verify(text.contentWidth <= text.width + 0.5, name + " " + text.contentWidth + " > " + text.width);
            }
            const chips = Array.from(child(card, "conceptChips").children).filter(c => c.modelData !== undefined);
            compare(chips.length, 4);
            for (const chip of chips) {
                const box = chip.mapToItem(card, 0, 0, chip.width, chip.height);
                verify(box.x + box.width <= card.width - 28 + 0.5 && box.y + box.height <= card.height,
                       chip.modelData + " reaches " + (box.x + box.width) + ", " + (box.y + box.height));
            }
        }

        // Tab goes down the page as it reads: the featured card, the cards in progress, the queue's rows,
        // then the shows.
        function test_tabGoesDownThePage() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            for (const id of ["a", "b", "c"]) {
                const episode = Fixture.addEpisode(craft, id, day(2));
                episode.played = 0.5;
                store.enqueue(episode, "manual", true);
            }
            Fixture.modelContext.save();
            const page = createTemporaryObject(listenNowPage, root);
            tryVerify(() => queueRows(page).length === 2);
            const kinds = [];
            const first = page.nextItemInFocusChain(true);
            for (let item = first; item && isInside(item, page); ) {
                const kind = item.record !== undefined && item.record instanceof Show ? "show"
                           : item.objectName === "featuredPlay" || item.objectName === "openEpisode" ? "featured"
                           : isInside(item, child(page, "inProgress")) ? "inProgress"
                           : builtRows(page).some(row => isInside(item, row)) ? "queue" : "";
                if (kind !== "" && kinds[kinds.length - 1] !== kind)
                    kinds.push(kind);
                item = item.nextItemInFocusChain(true);
                if (item === first)
                    break;
            }
            compare(kinds, ["featured", "inProgress", "queue", "show"]);
        }
        function isInside(item, outer) {
            for (let p = item; p; p = p.parent)
                if (p === outer)
                    return true;
            return false;
        }

        function test_upNextMovesRemovesAndClears() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            for (const id of ["a", "b", "c", "d"])
                store.enqueue(Fixture.addEpisode(craft, id, day(2)), "manual", true);
            compare(queue.episodeIds, ["a", "b", "c", "d"]);

            const page = createTemporaryObject(listenNowPage, root);
            verify(child(page, "upNext").visible);
            waitForRendering(page);
            // The head plays now: the list starts after it, numbered from one.
            let rows = queueRows(page);
            compare(rows.map(r => r.episode.id), ["b", "c", "d"]);
            compare(rows.map(r => child(r, "number").text), ["01", "02", "03"]);
            verify(!child(rows[0], "moveUp").enabled);
            verify(!child(rows[2], "moveDown").enabled);

            mouseClick(child(rows[0], "moveDown"));
            compare(queue.episodeIds, ["a", "c", "b", "d"]);
            rows = queueRows(page);
            compare(rows.map(r => r.episode.id), ["c", "b", "d"]);
            waitForRendering(page);

            // By keyboard: Return on the focused button (the space bar is the player's).
            const up = child(rows[2], "moveUp");
            up.forceActiveFocus(Qt.TabFocusReason);
            verify(up.activeFocus);
            keyClick(Qt.Key_Return);
            compare(queue.episodeIds, ["a", "c", "d", "b"]);
            waitForRendering(page);

            mouseClick(child(queueRows(page)[0], "removeButton"));
            compare(queue.episodeIds, ["a", "d", "b"]);
            compare(queueRows(page).map(r => r.episode.id), ["d", "b"]);
            waitForRendering(page);

            mouseClick(child(page, "clearQueue"));
            compare(queue.episodeIds, []);
            verify(!child(page, "upNext").visible);
            verify(!child(page, "clearQueue").visible);
        }

        // A queue never cleared grows by every refresh: the page still opens at once, builds only the rows
        // on screen wherever it is scrolled, and the shows below the list stay within reach, made once
        // the list comes near them.
        function test_longQueueBuildsOnlyTheRowsOnScreen() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            Fixture.queueEpisodes(craft, "q", 5000);
            compare(queue.count, 5000);

            const page = createTemporaryObject(listenNowPage, root);
            const list = child(page, "upNextList");
            waitForRendering(page);
            compare(list.count, 4999);
            verify(builtRows(page).length < 40, builtRows(page).length);
            compare(child(queueRows(page)[0], "number").text, "01");
            compare(shownCards(child(page, "yourShows"), "record").length, 0);

            // To the end of the page, as far as the thumb goes: past the last row to the shows.
            list.positionViewAtEnd();
            // Built, the last rows correct the view's estimate of where its first row lies: the end moves.
            const end = () => list.originY + list.contentHeight + list.bottomMargin - list.height;
            tryVerify(() => {
                list.contentY = end();
                waitForRendering(page);
                return list.contentY === end();
            });
            verify(builtRows(page).length < 40, builtRows(page).length);
            const rows = queueRows(page);
            compare(rows[rows.length - 1].episode.id, "q4999");
            compare(child(rows[rows.length - 1], "number").text, "4999");
            verify(rows[rows.length - 1].isLast);
            const shows = child(page, "yourShows");
            compare(shownCards(shows, "record").length, 1);
            // The page ends 140 below them, clear of the dock.
            compare(Math.round(shows.mapToItem(list, 0, shows.height).y), list.height - 140);
        }

        // However few they hold, the grids' cells keep a sixth (shows) or a third (in progress) of the row,
        // from its leading edge.
        function test_gridCellsKeepTheirWidth_data() {
            return [{ tag: "one", count: 1 }, { tag: "four", count: 4 }, { tag: "six", count: 6 }];
        }
        function test_gridCellsKeepTheirWidth(data) {
            for (let i = 0; i < data.count; ++i) {
                const show = Fixture.addShow("show_" + i, day(1 + i), "Show " + i);
                Fixture.addEpisode(show, "ep_" + i, day(1 + i)).played = 0.5;
            }
            Fixture.modelContext.save();
            const page = createTemporaryObject(listenNowPage, root);
            const cases = [{ grid: "yourShows", columns: 6, spacing: 16, count: data.count },
                           { grid: "inProgress", columns: 3, spacing: 14, count: Math.min(data.count, 3) }];
            for (const c of cases) {
                const grid = child(page, c.grid);
                tryVerify(() => shownCards(grid, "record").length === c.count, 5000, c.grid);
                waitForRendering(page);
                const cell = (grid.width - (c.columns - 1) * c.spacing) / c.columns;
                verify(cell > 100 && cell < grid.width / 2, c.grid);
                shownCards(grid, "record").forEach((card, i) => {
                    fuzzyCompare(card.width, cell, 0.5, c.grid + " " + i);
                    fuzzyCompare(card.x, i * (cell + c.spacing), 0.5, c.grid + " " + i);
                });
            }
        }

        // An entry whose show was unsubscribed stays in the queue but shows no row.
        function test_entryWithoutEpisodeShowsNoRow() {
            const craft = Fixture.addShow("show_craft", day(1), "Slow Craft");
            const field = Fixture.addShow("show_field", day(1), "Deep Field");
            store.enqueue(Fixture.addEpisode(craft, "a", day(2)), "manual", true);
            store.enqueue(Fixture.addEpisode(field, "b", day(2)), "manual", true);
            store.enqueue(Fixture.addEpisode(craft, "c", day(2)), "manual", true);
            const page = createTemporaryObject(listenNowPage, root);
            waitForRendering(page);
            compare(queueRows(page).map(r => r.episode.id), ["b", "c"]);
            store.unsubscribe("show_field");
            tryVerify(() => queueRows(page).map(r => r.episode.id).join() === "c");
        }
    }
}
