import QtQuick
import QtQuick.Templates as T
import Tuvo

// What every clickable element of the design system and the views is built on: a button to screen
// readers (named by its text unless it says otherwise), reached with Tab, activated by Return or Enter,
// and outlined in the accent while it has keyboard focus. Give a button without text an
// `Accessible.name`. The space bar stays the player's: it plays and pauses anywhere but in a text field.
T.AbstractButton {
    id: control
    // The corner radius of the focus outline, to follow the shape of what it rings.
    property real focusRadius: 6

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Rectangle {
        z: 10
        visible: control.visualFocus
        anchors.fill: parent
        anchors.margins: -2
        radius: control.focusRadius + 2
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.7)
    }
}
