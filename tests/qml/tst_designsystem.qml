import QtQuick
import QtTest
import Tuvo

Item {
    id: top
    width: 600
    height: 600

    GlassScroll {
        id: scroll
        width: 200
        height: 500
        Item {
            id: tall
            width: 200
            height: 1000
        }
    }

    PillBar {
        id: bar
        y: 520
        property string chosen: "summary"
        items: [{ value: "summary", label: "Summary" }, { value: "takeaways", label: "Takeaways" },
                { value: "ask", label: "Ask" }]
        selection: chosen
        onPicked: value => chosen = value
    }

    Item {
        id: frame
        x: 250
        width: 300
        height: 200
        CoverView {
            id: filled
            anchors.fill: parent
            title: "  deep work"
            fill: true
            radius: 12
        }
    }

    CoverView {
        id: small
        x: 250
        y: 250
        title: "   "
        size: 48
    }

    Row {
        y: 320
        x: 250
        spacing: 8
        Clickable { id: firstButton; width: 60; height: 30; text: "One" }
        Clickable { id: secondButton; width: 60; height: 30; text: "Two" }
    }

    // Two lists whose rows arrive in the same turn, as a page's rows and the sidebar's new show do, with
    // no current row the view would pick itself (as after a model reset).
    Component {
        id: rowList
        ListView {
            width: 100
            height: 100
            currentIndex: -1
            model: ListModel {}
            delegate: Clickable {
                id: row
                required property int index
                listRow: row
                width: 100
                height: 20
                text: "Row " + index
            }
        }
    }

    // A grid of tiles, one Tab stop whose arrows move its current tile.
    Component {
        id: tileGrid
        GridView {
            width: 300
            height: 100
            cellWidth: 100
            cellHeight: 50
            model: 6
            delegate: Item {
                id: tile
                required property int index
                width: 90
                height: 40
                Clickable {
                    objectName: "tile" + tile.index
                    listRow: tile
                    anchors.fill: parent
                    text: "Tile " + tile.index
                }
            }
        }
    }

    TestCase {
        name: "DesignSystem"
        when: windowShown

        function init() {
            failOnWarning(/./); // a warning is a fault of the view under test
        }

        function thumb() {
            return scroll.children[scroll.children.length - 1];
        }

        function test_thumb_data() {
            return [
                { tag: "twice the view", content: 1000, offset: 0, shown: true, height: 250, y: 0 },
                { tag: "scrolled a quarter", content: 1000, offset: 250, shown: true, height: 250, y: 125 },
                { tag: "scrolled to the end", content: 1000, offset: 500, shown: true, height: 250, y: 250 },
                { tag: "very long content", content: 100000, offset: 0, shown: true, height: 48, y: 0 },
                { tag: "four points taller", content: 504, offset: 0, shown: false },
                { tag: "five points taller", content: 505, offset: 0, shown: true, height: 500 * 500 / 505, y: 0 }
            ];
        }
        function test_thumb(data) {
            tall.height = data.content;
            scroll.flickable.contentY = data.offset;
            const t = thumb();
            compare(t.visible, data.shown);
            if (!data.shown)
                return;
            fuzzyCompare(t.height, data.height, 0.01);
            fuzzyCompare(t.y, data.y, 0.01);
            compare(t.x + t.width, scroll.width - 4);
        }

        function test_pillSelection() {
            const pills = bar.children[0].children;
            compare(pills[0].selected, true);
            mouseClick(pills[2]);
            compare(bar.chosen, "ask");
            verify(pills[2].selected);
            verify(!pills[0].selected);
            mouseClick(pills[2]);
            compare(bar.chosen, "ask");
            bar.chosen = "nothing";
            for (let i = 0; i < 3; ++i)
                verify(!pills[i].selected);
            bar.chosen = "takeaways";
            verify(pills[1].selected);
        }

        function test_coverFallback() {
            compare(filled.side, 200);
            const placeholder = findChild(filled, "coverPlaceholder");
            compare(placeholder.placeholderGlyph, "D");
            compare(placeholder.placeholderFont.pixelSize, 100);
            compare(findChild(small, "coverPlaceholder").placeholderGlyph, "·");
            compare(findChild(small, "coverPlaceholder").placeholderFont.pixelSize, 24);
        }

        // A cover without artwork is drawn in its title's two colours, the first at the top-left and the
        // second at the bottom-right, and another title draws other colours.
        function test_coverColoursFollowTheTitle() {
            function near(a, b) {
                return Math.abs(a.r - b.r) < 0.06 && Math.abs(a.g - b.g) < 0.06 && Math.abs(a.b - b.b) < 0.06;
            }
            function mix(a, b, t) {
                return Qt.rgba(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1);
            }
            const shot = grabImage(frame);
            const side = filled.side;
            const left = (frame.width - side) / 2;
            const [from, to] = Fmt.colorsFor("  deep work");
            // Along the diagonal, clear of the letter, the highlight in the corner and the rounded corners.
            const low = shot.pixel(left + side * 0.88, side * 0.88);
            verify(near(low, mix(from, to, 0.88)), low + " is not near " + mix(from, to, 0.88));
            const [otherFrom, otherTo] = Fmt.colorsFor("abc");
            verify(!near(mix(from, to, 0.88), mix(otherFrom, otherTo, 0.88)));
            filled.title = "abc";
            tryVerify(() => near(grabImage(frame).pixel(left + side * 0.88, side * 0.88), mix(otherFrom, otherTo, 0.88)));
            filled.title = "  deep work";
        }

        // The window is drawn whole for every change, for as long as an episode plays.
        function test_playingBadgeMovesWithoutDrawingAtTheDisplaysRate() {
            small.playing = true;
            const badge = findChild(small, "playingBadge");
            tryVerify(() => badge.item !== null);
            const bars = Array.from(badge.item.children[0].children).filter(c => c.swing !== undefined);
            compare(bars.length, 3);
            const win = top.Window.window;
            let frames = 0;
            const count = () => ++frames;
            win.frameSwapped.connect(count);
            const heights = new Set();
            for (let i = 0; i < 20; ++i) {
                wait(100);
                heights.add(bars[2].height);
                verify(bars[2].height >= 4 && bars[2].height <= 12, bars[2].height);
            }
            win.frameSwapped.disconnect(count);
            small.playing = false;
            verify(heights.size > 4, heights.size);
            // Ten steps a second; the display's rate would be some 120 frames in these two seconds.
            verify(frames <= 30, frames);
        }

        function test_everyListFilledInOneTurnGetsItsCurrentRow() {
            const lists = [rowList.createObject(top, { x: 400 }), rowList.createObject(top, { x: 500 })];
            for (const list of lists) {
                compare(list.currentIndex, -1);
                list.model.append([{}, {}, {}]);
            }
            for (const list of lists)
                tryCompare(list, "currentIndex", 0);
            for (const list of lists)
                list.destroy();
        }

        function test_aGridIsOneTabStop() {
            const grid = createTemporaryObject(tileGrid, top, { y: 300 });
            const tile = (i) => findChild(grid, "tile" + i);
            tryCompare(grid, "currentIndex", 0);
            compare([0, 1, 4].map(i => tile(i).activeFocusOnTab), [true, false, false]);
            tile(0).forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Right);
            verify(tile(1).activeFocus);
            keyClick(Qt.Key_Down);
            verify(tile(4).activeFocus);
            compare([0, 4].map(i => tile(i).activeFocusOnTab), [false, true]);
        }

        // The ring is built only while keyboard focus shows, and goes with it.
        function test_focusRingFollowsKeyboardFocus() {
            const ringOf = button => findChild(button, "focusRing");
            mouseClick(firstButton);
            verify(firstButton.activeFocus);
            compare(ringOf(firstButton).item, null);
            keyClick(Qt.Key_Tab);
            verify(secondButton.activeFocus);
            const ring = ringOf(secondButton).item;
            verify(ring !== null && ring.visible);
            compare(ring.border.width, 2);
            compare(ring.width, secondButton.width + 4);
            keyClick(Qt.Key_Backtab);
            verify(firstButton.activeFocus);
            compare(ringOf(secondButton).item, null);
            verify(ringOf(firstButton).item !== null);
        }
    }
}
