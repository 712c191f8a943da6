import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// One show of the directory or the catalogue: its cover and names open the show when subscribed, else its
// preview; below them Subscribe, Subscribing… or Subscribed; catalogue tiles add the editor's reason.
Item {
    id: tile
    required property ViewEnvironment env
    property iTunesPodcast podcast
    // The subscribed show the record stands for, or null.
    property Show subscribed: null
    // The editor's reason, for catalogue tiles.
    property string why
    // Rows of the reason kept free, so tiles of one row line up.
    property int whyLines: 0
    signal open()
    readonly property alias openButton: openButton

    readonly property bool subscribing: env.store.subscribingFeeds.indexOf(podcast.feedUrl) >= 0

    implicitHeight: column.implicitHeight + 28

    GlassBackground {
        anchors.fill: parent
        variant: "tile"
    }

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: tile.width - 28
        spacing: 10

        Clickable {
            id: openButton
            objectName: "openTile"
            listRow: tile
            Layout.fillWidth: true
            implicitHeight: openColumn.implicitHeight
            text: Fmt.label(tile.podcast.collectionName)
            focusRadius: 14
            onClicked: tile.open()

            contentItem: Item {}
            Column {
                id: openColumn
                width: parent.width
                spacing: 10
                CoverView {
                    width: parent.width
                    height: width
                    fill: true
                    size: 260
                    radius: 14
                    artworkUrl: tile.podcast.artworkUrl
                    title: tile.podcast.collectionName
                }
                // Room for two lines of name and one of host, so the tiles of a row line up.
                Item {
                    width: parent.width
                    implicitHeight: Math.max(names.implicitHeight, nameMetrics.height * 2 + 2 + hostMetrics.height)
                    FontMetrics {
                        id: nameMetrics
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(15)
                    }
                    FontMetrics {
                        id: hostMetrics
                        font.family: Tokens.sans
                        font.pointSize: Tokens.pt(11.5)
                    }
                    Column {
                        id: names
                        width: parent.width
                        spacing: 2
                        Text {
                            width: parent.width
                            text: Fmt.label(tile.podcast.collectionName)
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(15)
                            font.weight: Font.Medium
                            color: Tokens.inkPrimary
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Text {
                            width: parent.width
                            text: Fmt.label(tile.podcast.artistName)
                            font.family: Tokens.sans
                            font.pointSize: Tokens.pt(11.5)
                            color: Tokens.inkTertiary
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }

        Column {
            visible: tile.why !== ""
            Layout.fillWidth: true
            spacing: 6
            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(0, 0, 0, 0.07)
            }
            Text {
                width: parent.width
                height: Math.max(implicitHeight, whyMetrics.lineSpacing * 1.1 * tile.whyLines)
                text: tile.why
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(12.5)
                font.weight: Font.Medium
                font.italic: true
                color: Tokens.inkSecondary
                lineHeight: 1.1
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                textFormat: Text.PlainText
                FontMetrics {
                    id: whyMetrics
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(12.5)
                }
            }
        }

        GhostButtonStyle {
            visible: tile.subscribed !== null
            objectName: "subscribedButton"
            listRow: tile
            Layout.fillWidth: true
            enabled: false
            text: qsTr("Subscribed")
            contentItem: Item {
              implicitHeight: subscribedLabel.implicitHeight
              Row {
                id: subscribedLabel
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark"
                    size: 11
                    color: Tokens.successPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Subscribed")
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(13)
                    font.weight: Font.DemiBold
                    color: Tokens.inkPrimary
                    textFormat: Text.PlainText
                }
              }
            }
        }
        PrimaryButtonStyle {
            id: subscribeButton
            listRow: tile
            visible: tile.subscribed === null
            objectName: "subscribeButton"
            Layout.fillWidth: true
            enabled: !tile.subscribing
            text: tile.subscribing ? qsTr("Subscribing…") : qsTr("Subscribe")
            onClicked: tile.env.store.subscribePodcast(tile.podcast)
            contentItem: Item {
                implicitHeight: subscribeLabel.implicitHeight
                Row {
                    id: subscribeLabel
                    anchors.centerIn: parent
                    spacing: 6
                    Item {
                        width: 12
                        height: 12
                        anchors.verticalCenter: parent.verticalCenter
                        BusyIndicator {
                            visible: tile.subscribing
                            running: visible
                            anchors.centerIn: parent
                            width: 16
                            height: 16
                            palette.dark: "white"
                        }
                        Icon {
                            visible: !tile.subscribing
                            anchors.centerIn: parent
                            name: "plus"
                            size: 11
                            color: "white"
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: subscribeButton.text
                        font: subscribeButton.font
                        color: "white"
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
