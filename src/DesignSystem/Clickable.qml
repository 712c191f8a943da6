import QtQuick
import QtQuick.Templates as T
import Tuvo
import "ListKeys.js" as ListKeys

// What every clickable element of the design system and the views is built on: a button to screen
// readers (named by its text unless it says otherwise), reached with Tab, activated by Return, Enter or
// the accessibility Press action, and outlined in the accent while it has keyboard focus. Give a button
// without text an `Accessible.name`. The space bar stays the player's: it plays and pauses anywhere but
// in a text field. A control that stands for one choice among several is a Choice instead.
T.AbstractButton {
    id: control
    // The corner radius of the focus outline, to follow the shape of what it rings.
    property real focusRadius: 6
    // Set on a list view's delegate and on the controls inside it, to that delegate: the list is then
    // one Tab stop (only its current row's controls take Tab), and the arrow keys, Page Up and Down,
    // Home and End move its current row.
    property Item listRow: null
    // (With `??` in place of `||` the compiled binding never sees a grid's view come.)
    readonly property Item listView: listRow ? listRow.ListView.view || listRow.GridView.view : null
    readonly property bool tabStop: !listView || listRow.ListView.isCurrentItem || listRow.GridView.isCurrentItem

    // A row that stops being current keeps Tab until its focus moves on (Qt refuses to take it earlier).
    focusPolicy: tabStop || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onPressed: event => ListKeys.press(listView, event, Window.height)
    // A view whose rows came after it was made (a model filled or reset later) has no current row, and
    // so no Tab stop: its rows make the first one current. One call per view: a call for another view in
    // the same turn would take the place of a shared function's. The call holds what it needs itself: the
    // row may be gone by then, and the names of its file with it.
    function claimCurrentRow() {
        if (listView && listView.currentIndex < 0) {
            const view = listView;
            const ensureCurrent = ListKeys.ensureCurrent;
            Qt.callLater(() => ensureCurrent(view));
        }
    }
    Component.onCompleted: claimCurrentRow()
    onListViewChanged: claimCurrentRow()

    FocusRing {
        control: control
        shapeRadius: control.focusRadius
    }
}
