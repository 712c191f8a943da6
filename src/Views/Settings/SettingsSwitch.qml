import QtQuick
import QtQuick.Templates as T
import Tuvo

// An on-off switch of the settings cards: Tab reaches it, Return or Enter flips it (the space bar is the
// player's). Name it with `Accessible.name`.
T.Switch {
    id: control

    implicitWidth: 38
    implicitHeight: 22
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Keys.onReturnPressed: toggle(), toggled()
    Keys.onEnterPressed: toggle(), toggled()

    indicator: Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: control.checked ? Tokens.successPrimary : Qt.rgba(0, 0, 0, 0.14)
        border.width: control.visualFocus ? 2 : 0
        border.color: Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.7)
        Behavior on color { ColorAnimation { duration: 120 } }

        Rectangle {
            width: 18
            height: 18
            radius: 9
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
    }
}
