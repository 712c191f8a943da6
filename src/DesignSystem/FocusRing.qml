import QtQuick
import Tuvo

// The accent outline of a control that has keyboard focus: from Tab, or from the keys that move a list's
// current row; a click, or a page opening, gives focus without it. Built only while it shows: every
// control carries one, and a window holds hundreds of controls.
Loader {
    id: ring
    objectName: "focusRing"
    // A control, or an item with its own `visualFocus`.
    required property Item control
    property real shapeRadius: 6

    z: 10
    active: control.visualFocus
    anchors.fill: parent
    anchors.margins: -2
    sourceComponent: Rectangle {
        radius: ring.shapeRadius + 2
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.7)
    }
}
