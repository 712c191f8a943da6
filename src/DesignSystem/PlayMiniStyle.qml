import QtQuick
import Tuvo

// The round dark play button of rows and tiles; symbol is the glyph it shows ("play.fill", "pause.fill").
Clickable {
    id: control
    property string symbol: "play.fill"
    property real symbolSize: 14

    implicitWidth: 34
    implicitHeight: 34
    padding: 0
    focusRadius: 17
    opacity: enabled ? 1 : 0.45
    scale: down ? 0.94 : 1
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    background: Item {
        SoftShadow { shapeRadius: 17; shadowRadius: 1; offsetY: 1; shadowOpacity: 0.18 }
        RoundedBox {
            anchors.fill: parent
            radius: width / 2
            color: control.down ? Tokens.brandOrange : Tokens.inkOnPaper
            glyph: Tokens.symbol(control.symbol)
            glyphFont.family: Tokens.iconFont
            glyphFont.pixelSize: Tokens.iconPixels(control.symbolSize)
            glyphColor: Qt.rgba(1, 1, 1, 0.95)
        }
    }
}
