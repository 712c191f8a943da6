pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// A show of the Library grid: its cover as wide as the card, its title on two reserved lines, its host
// on one, and the start of its newest episode's title; a click opens the show page.
Clickable {
    id: card
    listRow: card
    required property ViewEnvironment env
    required property Show record

    // The newest episode by publication date; on equal dates the first of the show's episodes.
    readonly property Episode newest: {
        let best = null;
        for (const episode of record.episodes) {
            if (best === null || episode.pubDate > best.pubDate)
                best = episode;
        }
        return best;
    }

    text: Fmt.bounded(record.title)
    focusRadius: 22
    implicitHeight: layout.implicitHeight
    onClicked: env.store.navigate(AppView.Show, record.id)

    contentItem: Item {}
    ColumnLayout {
        id: layout
        width: parent.width
        spacing: 0
        CoverView {
            Layout.fillWidth: true
            Layout.preferredHeight: width
            artworkUrl: card.record.artworkUrl
            title: card.record.title
            size: 240
            radius: 22
            fill: true
        }
        Text {
            id: title
            objectName: "showTitle"
            Layout.fillWidth: true
            Layout.topMargin: 12
            // Two lines always, so the cards of a row line up.
            Layout.preferredHeight: fontMetrics.lineSpacing * 2
            verticalAlignment: Text.AlignTop
            text: Fmt.bounded(card.record.title)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(16)
            font.weight: Font.Medium
            color: Tokens.inkPrimary
            textFormat: Text.PlainText
            FontMetrics {
                id: fontMetrics
                font: title.font
            }
        }
        Text {
            objectName: "showHost"
            Layout.fillWidth: true
            Layout.topMargin: 3
            text: card.record.host !== "" ? card.record.host : " "
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(12.5)
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
        MetaMono {
            objectName: "newestEpisode"
            visible: card.newest !== null
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: card.newest ? "↓ " + Fmt.cut(card.newest.title, 28) : ""
            elide: Text.ElideRight
        }
    }
}
