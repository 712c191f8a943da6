pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Tuvo

Item {
    id: top
    width: 600
    height: 400

    Component {
        id: chip
        Item {}
    }

    Component {
        id: layoutComponent
        FlowLayout {}
    }

    TestCase {
        name: "FlowLayout"
        when: windowShown

        // sizes: [w, h] per child; width: the width given from outside (undefined: none).
        function test_arrange_data() {
            return [
                { tag: "no children", sizes: [], width: 300, frames: [], size: [0, 0] },
                { tag: "one child keeps a trailing spacing", sizes: [[40, 20]], width: 10,
                  frames: [[0, 0]], size: [48, 20] },
                { tag: "one row reports the trailing spacing", sizes: [[40, 20], [60, 20]], width: 500,
                  frames: [[0, 0], [48, 0]], size: [116, 20] },
                { tag: "a child exactly filling the room stays", sizes: [[40, 20], [60, 20]], width: 108,
                  frames: [[0, 0], [48, 0]], size: [116, 20] },
                { tag: "one point short wraps", sizes: [[40, 20], [60, 20]], width: 107,
                  frames: [[0, 0], [0, 28]], size: [68, 48] },
                { tag: "rows start below the tallest", sizes: [[40, 10], [40, 30], [40, 12]], width: 100,
                  frames: [[0, 0], [48, 0], [0, 38]], size: [96, 50] },
                { tag: "a child wider than the width takes a row of its own",
                  sizes: [[20, 10], [300, 10], [20, 10]], width: 100,
                  frames: [[0, 0], [0, 18], [0, 36]], size: [308, 46] },
                { tag: "width zero stacks every child", sizes: [[20, 10], [30, 10]], width: 0,
                  frames: [[0, 0], [0, 18]], size: [38, 28] }
            ];
        }
        function test_arrange(data) {
            const layout = createTemporaryObject(layoutComponent, top, { spacing: 8, width: data.width });
            for (const s of data.sizes)
                chip.createObject(layout, { implicitWidth: s[0], implicitHeight: s[1] });
            for (let i = 0; i < data.frames.length; ++i) {
                const child = layout.children[i];
                compare([child.x, child.y], data.frames[i], "child " + i);
                compare([child.width, child.height], data.sizes[i], "child " + i + " keeps its size");
            }
            // The reported size is for the width proposed; the implicit width is the one-row width.
            compare([layout.arrange(data.width, false).width, layout.implicitHeight], data.size);
        }

        function test_withoutWidthOneRow() {
            const layout = createTemporaryObject(layoutComponent, top, { spacing: 6 });
            for (let i = 0; i < 5; ++i)
                chip.createObject(layout, { implicitWidth: 200, implicitHeight: 24 });
            compare(layout.width, 5 * 206);
            compare(layout.height, 24);
            compare(layout.children[4].y, 0);
        }

        function test_followsChildrenAndWidth() {
            const layout = createTemporaryObject(layoutComponent, top, { spacing: 10, width: 200 });
            const a = chip.createObject(layout, { implicitWidth: 90, implicitHeight: 20 });
            const b = chip.createObject(layout, { implicitWidth: 90, implicitHeight: 20 });
            compare(b.y, 0);
            a.implicitWidth = 120; // b no longer fits beside it
            compare(b.y, 30);
            layout.width = 400;
            compare([b.x, b.y], [130, 0]);
            a.visible = false; // a hidden child takes no place
            compare(b.x, 0);
        }
    }
}
