import QtQuick
import QtQuick.Layouts
import Tuvo

// One on-device model: its radio button, its name and caption, and "Downloaded" when its folder is
// complete on disk (asked each time the row is made).
Rectangle {
    id: row
    required property string modelId
    required property string name
    required property string caption
    property bool selected: false
    property color accent: Tokens.brandOrange
    readonly property bool downloaded: LocalWhisperService.isModelIdCached(modelId)
    signal picked()

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 16
    radius: 8
    color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.06) : "transparent"
    border.width: 1
    border.color: selected ? Qt.rgba(accent.r, accent.g, accent.b, 0.25) : Qt.rgba(0, 0, 0, 0.05)

    RowLayout {
        id: content
        x: 10
        y: 8
        width: row.width - 20
        spacing: 12

        Choice {
            objectName: "modelRadio"
            implicitWidth: 22
            implicitHeight: 22
            focusRadius: 11
            text: row.name
            chosen: row.selected
            onClicked: row.picked()
            contentItem: Icon {
                // The design's "circle" is the icon font's radio_button_unchecked.
                name: row.selected ? "largecircle.fill.circle" : "\ue836"
                size: 14
                color: row.selected ? row.accent : Tokens.inkTertiary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                text: row.name
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(14)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: row.caption
                elide: Text.ElideRight
                font.family: Tokens.mono
                font.pointSize: Tokens.pt(11)
                font.weight: Font.Medium
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }
        }
        Row {
            objectName: "downloadedBadge"
            visible: row.downloaded
            spacing: 4
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                size: 10
                color: Tokens.successPrimary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Downloaded")
                font.family: Tokens.mono
                font.pointSize: Tokens.pt(10)
                font.weight: Font.Medium
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
    }
}
