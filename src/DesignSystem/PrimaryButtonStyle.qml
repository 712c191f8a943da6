import QtQuick
import Tuvo

// The dark main action of a card or page.
ButtonBase {
    id: control
    focusRadius: 9
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    font.pointSize: Tokens.pt(13)
    font.weight: Font.DemiBold
    scale: down ? 0.98 : 1
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    contentItem: ButtonLabel {
        symbol: control.symbol
        text: control.text
        font: control.font
        color: "white"
    }
    background: Item {
        SoftShadow { shapeRadius: 9; shadowRadius: 16; offsetY: 6; shadowOpacity: 0.12 }
        SoftShadow { shapeRadius: 9; shadowRadius: 1; offsetY: 1; shadowOpacity: 0.18 }
        Rectangle {
            anchors.fill: parent
            radius: 9
            color: Tokens.inkOnPaper
        }
    }
}
