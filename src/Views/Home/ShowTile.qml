pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// A show of the home page's grid: a square cover, the title on two reserved lines and the host on one,
// so every tile is as tall as its neighbours; a click opens the show page.
Clickable {
    id: tile
    required property ViewEnvironment env
    required property Show record

    text: Fmt.label(record.title)
    focusRadius: 18
    implicitHeight: layout.implicitHeight
    onClicked: env.store.navigate(AppView.Show, record.id)

    contentItem: Item {}
    ColumnLayout {
        id: layout
        width: parent.width
        spacing: 0
        CoverView {
            Layout.fillWidth: true
            // As tall as the card is wide (the layout's width is the card's, its own follows the layout).
            Layout.preferredHeight: layout.width
            artworkUrl: tile.record.artworkUrl
            title: tile.record.title
            size: 140
            radius: 18
            fill: true
        }
        Text {
            id: title
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.preferredHeight: metrics.lineSpacing * 2
            text: Fmt.label(tile.record.title)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            verticalAlignment: Text.AlignTop
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(14)
            font.weight: Font.Medium
            color: Tokens.inkPrimary
            textFormat: Text.PlainText
            FontMetrics {
                id: metrics
                font: title.font
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 2
            text: tile.record.host !== "" ? Fmt.label(tile.record.host) : " "
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(11.5)
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
    }
}
