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

    // The newest episode by publication date; on equal dates the first of the show's episodes. Read as
    // a one-row list, so that the card does not load every episode of its show.
    readonly property Episode newest: newestEpisode.first

    EpisodesModel {
        id: newestEpisode
        context: card.env.modelContext
        showId: card.record.id
        limit: 1
    }

    text: Fmt.label(record.title)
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
            // As tall as the card is wide (the layout's width is the card's, its own follows the layout).
            Layout.preferredHeight: layout.width
            artworkUrl: card.record.artworkUrl
            title: card.record.title
            size: 240
            radius: 22
            fill: true
        }
        ShowCardCaption {
            Layout.fillWidth: true
            title: Fmt.label(card.record.title)
            host: Fmt.label(card.record.host)
            hasNewest: card.newest !== null
            newest: card.newest ? Fmt.cut(card.newest.title, 28) : ""
        }
    }
}
