import QtQuick
import Tuvo
import QtQuick.Templates as T

// The dark main action of a card or page.
T.Button {
    id: control
    property string symbol

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    leftPadding: 14
    rightPadding: 14
    topPadding: 8
    bottomPadding: 8
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(13)
    font.weight: Font.DemiBold
    opacity: enabled ? 1 : 0.45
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
