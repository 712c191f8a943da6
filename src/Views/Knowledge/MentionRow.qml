import QtQuick
import QtQuick.Layouts
import Tuvo

// One episode that mentions the drawer's concept: its show's cover, its title, show and date, its
// summary, and the way to its page. An episode without a show draws nothing.
Item {
    id: row
    required property ViewEnvironment env
    required property Episode record
    readonly property Show show: record ? record.show : null

    visible: show !== null
    implicitHeight: visible ? column.implicitHeight + 28 : 0

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.55)
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.05)
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            CoverView {
                artworkUrl: row.show ? row.show.artworkUrl : ""
                title: row.show ? row.show.title : ""
                size: 22
                radius: 5
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: row.record ? Fmt.label(row.record.title) : ""
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(13.5)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                Text {
                    Layout.fillWidth: true
                    text: (row.show ? Fmt.label(row.show.title) : "") + " · " + (row.record ? Fmt.date(row.record.pubDate) : "")
                    font.family: Tokens.mono
                    font.pointSize: Tokens.pt(10)
                    font.weight: Font.Medium
                    color: Tokens.inkTertiary
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }
        }
        Text {
            visible: text !== ""
            Layout.fillWidth: true
            text: row.record ? Fmt.bounded(row.record.aiSummary) : ""
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(13.5)
            font.weight: Font.Medium
            color: Tokens.inkSecondary
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(fontInfo.pixelSize * 1.3) + 2
            textFormat: Text.PlainText
        }
        TextButtonStyle {
            objectName: "openEpisode"
            listRow: row
            leftPadding: 0
            text: qsTr("Open episode →")
            onClicked: row.env.store.navigate(AppView.Episode, row.record.id)
        }
    }
}
