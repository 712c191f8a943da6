import QtQuick
import QtQuick.Layouts
import Tuvo

// An episode the library search found: its show's cover, title and show name, date and length; it
// opens the episode. Nothing is shown for an episode without a show.
Clickable {
    id: row
    required property ViewEnvironment env
    required property Episode record

    readonly property Show show: record.show
    visible: show !== null
    text: record.title
    focusRadius: 8
    implicitHeight: visible ? layout.implicitHeight + 20 : 0
    onClicked: env.store.navigate(AppView.Episode, record.id)

    background: Rectangle {
        radius: 8
        color: row.hovered || row.down ? Qt.rgba(0, 0, 0, 0.035) : "transparent"
    }
    contentItem: Item {}
    RowLayout {
        id: layout
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 12
        CoverView {
            size: 40
            radius: 8
            artworkUrl: row.show ? row.show.artworkUrl : ""
            title: row.show ? row.show.title : ""
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.record.title
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(15)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: (row.show ? row.show.title + " · " : "") + Fmt.date(row.record.pubDate)
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(12)
                color: Tokens.inkSecondary
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        MetaMono {
            text: Fmt.dur(row.record.duration)
        }
    }
}
