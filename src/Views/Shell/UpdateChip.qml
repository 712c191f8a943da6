import QtQuick
import Tuvo

// The small capsule at the top right that says a new version is on offer; a click opens the alert.
Clickable {
    id: chip
    property string version
    // The chip stands outside the page environment, so it keeps the brand orange whatever the accent.
    property color accent: Tokens.brandOrange
    readonly property string availableText: qsTr("available")

    text: "Tuvo " + version + " " + availableText
    focusRadius: height / 2
    hoverEnabled: true
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 14
    scale: hovered ? 1.02 : 1
    Behavior on scale { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

    contentItem: Item {}
    background: Item {
        SoftShadow { shapeRadius: parent.height / 2; shadowRadius: 8; offsetY: 4; shadowOpacity: 0.08 }
        GlassBackground {
            anchors.fill: parent
            variant: "chip"
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, chip.hovered ? 0.4 : 0.28)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.6)
            Behavior on color { ColorAnimation { duration: 150 } }
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.down.circle.fill"
            size: 11
            font.weight: Font.DemiBold
            color: chip.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Tuvo " + chip.version
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(11)
            font.weight: Font.DemiBold
            color: Tokens.inkPrimary
            textFormat: Text.PlainText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.availableText
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(11)
            color: Tokens.inkTertiary
        }
    }
}
