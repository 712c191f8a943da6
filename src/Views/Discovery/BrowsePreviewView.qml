pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// A directory show before subscribing: its cover, genre, names and the feed's description, Subscribe (or
// Subscribed, which opens the show), and the feed's first episodes, read afresh each time it opens.
Item {
    id: preview
    required property ViewEnvironment env
    required property iTunesPodcast podcast
    // The subscribed show the record stands for, or null.
    property Show existingShow: null
    signal back()

    readonly property bool subscribing: env.store.subscribingFeeds.indexOf(podcast.feedUrl) >= 0

    FeedPreview {
        id: feed
    }
    Component.onCompleted: feed.load(podcast.feedUrl)
    Keys.onEscapePressed: preview.back()

    // The focus goes to Back as the preview opens, so that Escape and Tab work from the start; outlined
    // when the preview was opened from the keyboard.
    function enter(byKeyboard) {
        backButton.forceActiveFocus(byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason);
    }

    // First in Tab order, above the scrolling content.
    Clickable {
        id: backButton
        objectName: "previewBack"
        z: 1
        x: 32
        y: 12
        text: qsTr("Back")
        focusRadius: 10
        leftPadding: 12
        rightPadding: 12
        topPadding: 7
        bottomPadding: 7
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        onClicked: preview.back()
        background: GlassBackground {
            variant: "chip"
        }
        contentItem: Row {
            spacing: 5
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.left"
                size: 11
                color: Tokens.inkSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Back")
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(12.5)
                font.weight: Font.Medium
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
    }

    GlassScroll {
        anchors.fill: parent
        ColumnLayout {
            x: 32
            width: Math.min(parent.width - 64, 1180)
            spacing: 0

            Item { implicitHeight: 8 + 32 + 12 }

            // The header card.
            Item {
                Layout.fillWidth: true
                Layout.bottomMargin: 22
                implicitHeight: header.implicitHeight + 56
                GlassBackground {
                    anchors.fill: parent
                    variant: "panel"
                }
                RowLayout {
                    id: header
                    x: 28
                    y: 28
                    width: parent.width - 56
                    spacing: 26
                    CoverView {
                        Layout.alignment: Qt.AlignTop
                        size: 200
                        radius: 22
                        artworkUrl: preview.podcast.artworkUrl
                        title: preview.podcast.collectionName
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 0
                        EyebrowText {
                            text: preview.podcast.primaryGenreName !== "" ? Fmt.label(preview.podcast.primaryGenreName) : "Podcast"
                            Layout.bottomMargin: 6
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.bottomMargin: 8
                            text: Fmt.label(preview.podcast.collectionName)
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(36)
                            font.weight: Font.Medium
                            color: Tokens.inkPrimary
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            textFormat: Text.PlainText
                        }
                        Text {
                            visible: preview.podcast.artistName !== ""
                            Layout.fillWidth: true
                            Layout.bottomMargin: 14
                            text: Fmt.label(preview.podcast.artistName)
                            font.family: Tokens.sans
                            font.pointSize: Tokens.pt(14)
                            color: Tokens.inkSecondary
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "feedDescription"
                            visible: feed.loaded && feed.show.description !== ""
                            Layout.fillWidth: true
                            Layout.bottomMargin: 16
                            text: Fmt.bounded(HTMLStripper.toPlainText(feed.show.description))
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(14)
                            font.weight: Font.Medium
                            font.italic: true
                            color: Tokens.inkSecondary
                            lineHeight: 1.12
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            GhostButtonStyle {
                                objectName: "openSubscribed"
                                visible: preview.existingShow !== null
                                text: qsTr("Subscribed")
                                symbol: "checkmark"
                                symbolColor: Tokens.successPrimary
                                onClicked: preview.env.store.navigate(AppView.Show, preview.existingShow.id)
                            }
                            PrimaryButtonStyle {
                                id: subscribeButton
                                objectName: "previewSubscribe"
                                visible: preview.existingShow === null
                                Layout.minimumWidth: 110
                                enabled: !preview.subscribing && preview.podcast.feedUrl !== ""
                                text: preview.subscribing ? qsTr("Subscribing…") : qsTr("Subscribe")
                                symbol: preview.subscribing ? "" : "plus"
                                onClicked: preview.env.store.subscribePodcastAndOpen(preview.podcast)
                                BusyIndicator {
                                    visible: preview.subscribing
                                    running: visible
                                    x: subscribeButton.leftPadding - 2
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16
                                    height: 16
                                }
                            }
                            Item { Layout.fillWidth: true }
                            MetaMono {
                                objectName: "episodeCount"
                                visible: feed.loaded
                                text: qsTr("%n episodes", "", feed.episodeCount)
                            }
                        }
                    }
                }
            }

            // The episodes: the error, the loading line, the first items, or the empty line.
            Item {
                Layout.fillWidth: true
                implicitHeight: feed.error === "" && feed.loaded && feed.episodeCount > 0
                                ? episodes.implicitHeight + 12 : message.implicitHeight + 80
                GlassBackground {
                    anchors.fill: parent
                    variant: "panel"
                }
                Row {
                    id: message
                    visible: !episodes.visible
                    anchors.centerIn: parent
                    spacing: 10
                    BusyIndicator {
                        visible: feed.error === "" && feed.loading && !feed.loaded
                        running: visible
                        width: 20
                        height: 20
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        objectName: "episodesMessage"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, preview.width - 160)
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        text: feed.error !== "" ? feed.error
                              : !feed.loaded ? qsTr("Loading episodes…") : qsTr("No episodes in this feed yet.")
                        font.family: feed.error !== "" ? Tokens.sans : Tokens.serif
                        font.pointSize: Tokens.pt(feed.error !== "" ? 13 : (feed.loaded ? 15 : 14))
                        font.weight: feed.error !== "" ? Font.Normal : Font.Medium
                        font.italic: feed.error === ""
                        color: feed.error !== "" ? Tokens.dangerPrimary : Tokens.inkTertiary
                        textFormat: Text.PlainText
                    }
                }
                ListView {
                    id: episodes
                    objectName: "previewEpisodes"
                    visible: feed.error === "" && feed.loaded && feed.episodeCount > 0
                    x: 6
                    y: 6
                    width: parent.width - 12
                    implicitHeight: contentHeight
                    height: contentHeight
                    interactive: false
                    model: feed.episodes
                    delegate: PreviewEpisodeRow {
                        width: ListView.view.width
                    }
                }
            }
            Item { implicitHeight: 140 }
        }
    }

}
