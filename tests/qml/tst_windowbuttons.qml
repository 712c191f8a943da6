import QtQuick
import QtQuick.Window
import QtTest
import Tuvo

// The frameless window's own close, minimise and zoom buttons and the stretch that moves it, in the
// test's window (zoom and minimise) and in a window of their own (close).
Item {
    id: root
    width: 600
    height: 400

    WindowDragArea {
        id: dragArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 12
    }
    WindowButtons {
        id: buttons
        x: 22
        y: 22
    }

    Component {
        id: ownWindow
        Window {
            width: 200
            height: 100
            visible: true
            readonly property alias buttons: closable
            WindowButtons {
                id: closable
                x: 22
                y: 22
            }
        }
    }

    TestCase {
        name: "WindowButtons"
        when: windowShown

        property var win: null

        function button(row, role) {
            return findChild(row, "window-" + role);
        }
        function init() {
            failOnWarning(/./);
            win = root.Window.window;
            verify(win);
        }
        function cleanup() {
            win.showNormal();
            tryCompare(win, "visibility", Window.Windowed);
        }

        // Named for screen readers, in the usual order, spaced alike from where the row is placed.
        function test_theRow() {
            const roles = ["close", "minimise", "zoom"];
            for (let i = 0; i < roles.length; ++i) {
                const b = button(buttons, roles[i]);
                compare(b.Accessible.role, Accessible.Button);
                compare(b.Accessible.name, ["Close", "Minimise", "Zoom"][i]);
                const at = b.mapToItem(root, 0, 0);
                compare(Qt.point(at.x, at.y), Qt.point(22 + i * 20, 22));
                compare(Qt.size(b.width, b.height), Qt.size(12, 12));
            }
            // Their symbols show while the pointer is over the row.
            const zoom = button(buttons, "zoom");
            verify(!zoom.contentItem.visible);
            mouseMove(zoom, 6, 6);
            tryVerify(() => zoom.contentItem.visible);
            mouseMove(root, 300, 300);
            tryVerify(() => !zoom.contentItem.visible);
        }

        function test_zoomAndMinimise() {
            mouseClick(button(buttons, "zoom"));
            tryCompare(win, "visibility", Window.Maximized);
            // From the keyboard as by mouse: zoom again gives the window back its size.
            button(buttons, "zoom").forceActiveFocus(Qt.TabFocusReason);
            keyClick(Qt.Key_Return);
            tryCompare(win, "visibility", Window.Windowed);
            mouseClick(button(buttons, "minimise"));
            tryCompare(win, "visibility", Window.Minimized);
        }

        function test_close() {
            const w = createTemporaryObject(ownWindow, root);
            tryVerify(() => w.visible);
            mouseClick(button(w.buttons, "close"));
            tryCompare(w, "visible", false);
        }

        // A drag on the top stretch moves the window (its double click, which the test's clicks cannot
        // make, is in tst_windowframe).
        function test_theDragArea() {
            const move = findChild(dragArea, "windowMove");
            mousePress(dragArea, 300, 6);
            for (let x = 302; x <= 340 && !move.active; x += 2)
                mouseMove(dragArea, x, 6);
            verify(move.active);
            mouseRelease(dragArea, 340, 6);
            verify(!move.active);
            compare(win.visibility, Window.Windowed);
        }
    }
}
