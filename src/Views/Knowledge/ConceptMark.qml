import QtQuick
import Tuvo

// A concept where the map or the timeline draws it, as the keyboard and screen readers reach it: a button
// named by the concept that acts on Return, Enter and the Press action, outlined while it has keyboard
// focus. The marks of one picture are one Tab stop, as the rows of a list are: only the current mark takes
// Tab, and the arrow keys, Home and End move to the previous, next, first and last mark in the picture's
// `order`. It is a plain item, not a control, so that it takes no pointer input: a press or a drag over it
// reaches the picture, which finds what a click hit by itself.
Item {
    id: mark
    required property int index
    // The map or the timeline: `order` (its model's rows as the keys visit them), `currentIndex` (a place
    // in that order) and `markAt(row)`.
    required property Item group
    property string text
    signal activated()

    // The picture goes first when it is taken down.
    readonly property bool current: group !== null && group.order[group.currentIndex] === index
    // As a control's: focus from the keyboard, which the outline shows; a click gives focus without it.
    readonly property bool visualFocus: activeFocus && !pointerFocus
    property bool pointerFocus: false
    // Read where focus is kept in sight: what a click focused stays under the pointer.
    readonly property int focusReason: pointerFocus ? Qt.MouseFocusReason : Qt.OtherFocusReason

    function focusByPointer() {
        pointerFocus = true;
        forceActiveFocus(Qt.MouseFocusReason);
    }

    // A mark that stops being current keeps Tab until its focus moves on (Qt refuses to take it earlier).
    activeFocusOnTab: current || activeFocus
    onActiveFocusChanged: if (!activeFocus) pointerFocus = false
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Keys.onPressed: event => {
        if (event.modifiers !== Qt.NoModifier)
            return;
        const steps = {
            [Qt.Key_Left]: -1,
            [Qt.Key_Up]: -1,
            [Qt.Key_Right]: 1,
            [Qt.Key_Down]: 1,
            [Qt.Key_Home]: -group.order.length,
            [Qt.Key_End]: group.order.length
        };
        const step = steps[event.key];
        if (step === undefined)
            return;
        event.accepted = true;
        const place = Math.max(0, Math.min(group.order.length - 1, group.order.indexOf(index) + step));
        group.currentIndex = place;
        group.markAt(group.order[place]).forceActiveFocus(Qt.TabFocusReason);
    }

    FocusRing {
        control: mark
        shapeRadius: Math.min(mark.width, mark.height) / 2
    }
}
