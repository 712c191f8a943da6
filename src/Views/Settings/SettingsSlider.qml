import QtQuick
import QtQuick.Templates as T
import Tuvo

// A slider of the settings cards: the arrows move it by a step, and every move is reported by `moved`.
T.Slider {
    id: control

    implicitWidth: 240
    implicitHeight: 22
    focusPolicy: Qt.StrongFocus
    snapMode: T.Slider.SnapAlways
    Accessible.role: Accessible.Slider

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 4
        radius: 2
        color: Qt.rgba(0, 0, 0, 0.1)
        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: Tokens.inkOnPaper
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 18
        height: 18
        radius: 9
        color: "white"
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.8)
                                          : Qt.rgba(0, 0, 0, 0.18)
    }
}
