import QtQuick
import Tuvo

// The warm paper ground of the window with soft glows: one in the accent colour at the top right, one
// sand-coloured at the bottom left, over two washes along the diagonal. Only gradients, no blur.
BloomPicture {
    property color accent: Tokens.brandOrange
    property real strength: 0.85
    property bool secondary: true

    paper: Tokens.paper
    washFrom: Qt.rgba(0.961, 0.902, 0.847, 0.6)
    washTo: Qt.rgba(0.937, 0.906, 0.875, 0.5)
    accentShape: Qt.vector4d(60, 240, 420, 230)
    accentLevels: Qt.vector4d(0.55, 0.2, strength * 0.65, 0)
    accentColor: accent
    sandShape: Qt.vector4d(-40, 80, 380, 210)
    sandLevels: Qt.vector4d(0.55, 0.18, secondary ? strength * 0.5 : 0, 0)
    sandColor: "#e8c79e"
}
