import QtQuick
import Tuvo

// What every text field and menu of the settings cards sits on; the accent rings the one being edited.
Rectangle {
    property bool focused: false

    radius: 8
    color: Qt.rgba(1, 1, 1, 0.7)
    border.width: focused ? 1.5 : 1
    border.color: focused ? Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.7)
                          : Qt.rgba(0, 0, 0, 0.1)
}
