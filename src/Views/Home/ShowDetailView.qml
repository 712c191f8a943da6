pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// One subscribed show: its header card (cover, category, title, host, description, the play button for
// the episode played last or the newest one, unsubscribing after a confirmation, the episode count) and
// its episodes newest first, built as they come into view. A "Back to Library" chip floats over it.
Item {
    id: page
    required property ViewEnvironment env
    property string showId

    readonly property AppStore store: env.store
    readonly property Show show: lookup.show
    readonly property real columnWidth: Math.max(0, Math.min(width - 64, 1180))
    readonly property alias confirmation: confirmation
    readonly property bool targetPlaying: target.episode !== null
                                          && store.player.currentEpisodeID === target.episode.id
                                          && store.player.isPlaying

    ShowLookup {
        id: lookup
        context: page.env.modelContext
        showId: page.showId
    }
    ShowPlayTarget {
        id: target
        show: page.show
    }
    EpisodesModel {
        id: episodes
        context: page.env.modelContext
        showId: page.showId
    }

    function playText() {
        if (targetPlaying)
            return qsTr("Pause");
        switch (target.mode) {
        case ShowPlayTarget.Resume:
            return qsTr("Resume") + " · " + Fmt.time(target.remaining);
        case ShowPlayTarget.Replay:
            return qsTr("Replay");
        default:
            return qsTr("Play latest");
        }
    }

    ListView {
        id: episodeList
        objectName: "episodeList"
        anchors.fill: parent
        clip: true
        leftMargin: 32
        // The heading lies in the content just above the first row, in the room of the top margin; the
        // rows' panel pads them by 6 above and below.
        topMargin: 8 + showHeading.height + (count > 0 ? 6 : 0)
        bottomMargin: 140 + 6
        boundsBehavior: Flickable.StopAtBounds
        maximumFlickVelocity: 4000
        activeFocusOnTab: false
        keyNavigationEnabled: false
        reuseItems: true
        model: page.show ? episodes : null

        ListHeading {
            id: showHeading
            list: episodeList
            y: -height - (episodeList.count > 0 ? 6 : 0)
            width: page.columnWidth
            // Room for the back chip.
            Item { implicitHeight: 32 }
            Text {
                objectName: "notFound"
                visible: page.show === null
                Layout.topMargin: 32
                text: qsTr("Show not found.")
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(16)
                font.weight: Font.Medium
                font.italic: true
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }
            Item {
                objectName: "headerCard"
                visible: page.show !== null
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.bottomMargin: 22
                implicitHeight: cardRow.implicitHeight + 56
                GlassBackground {
                    overBackdrop: true
                    anchors.fill: parent
                }
                RowLayout {
                    id: cardRow
                    x: 28
                    y: 28
                    width: parent.width - 56
                    spacing: 26
                    CoverView {
                        Layout.alignment: Qt.AlignTop
                        artworkUrl: page.show ? page.show.artworkUrl : ""
                        title: page.show ? page.show.title : ""
                        size: 200
                        radius: 22
                    }
                    ColumnLayout {
                        Layout.alignment: Qt.AlignTop
                        Layout.fillWidth: true
                        spacing: 0
                        EyebrowText {
                            objectName: "category"
                            Layout.bottomMargin: 6
                            text: !page.show ? "" : page.show.category !== "" ? Fmt.label(page.show.category) : "Podcast"
                        }
                        Text {
                            objectName: "showTitle"
                            Layout.fillWidth: true
                            Layout.bottomMargin: 8
                            text: page.show ? Fmt.label(page.show.title) : ""
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(36)
                            font.weight: Font.Medium
                            color: Tokens.inkPrimary
                            textFormat: Text.PlainText
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Text {
                            objectName: "host"
                            visible: page.show !== null && page.show.host !== ""
                            Layout.fillWidth: true
                            Layout.bottomMargin: 14
                            text: page.show ? Fmt.label(page.show.host) : ""
                            elide: Text.ElideRight
                            font.family: Tokens.sans
                            font.pointSize: Tokens.pt(14)
                            color: Tokens.inkSecondary
                            textFormat: Text.PlainText
                        }
                        Text {
                            objectName: "description"
                            visible: text !== ""
                            Layout.fillWidth: true
                            Layout.bottomMargin: 16
                            text: page.show ? Fmt.bounded(page.show.showDescription) : ""
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            lineHeightMode: Text.FixedHeight
                            lineHeight: fontInfo.pixelSize * 1.3 + 3
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(15)
                            font.weight: Font.Medium
                            color: Tokens.inkSecondary
                            textFormat: Text.PlainText
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            PrimaryButtonStyle {
                                id: playButton
                                objectName: "playButton"
                                visible: target.episode !== null
                                symbol: page.targetPlaying ? "pause.fill" : "play.fill"
                                text: page.playText()
                                contentItem: Item {
                                    implicitWidth: Math.max(90, label.implicitWidth)
                                    implicitHeight: label.implicitHeight
                                    ButtonLabel {
                                        id: label
                                        anchors.centerIn: parent
                                        symbol: playButton.symbol
                                        text: playButton.text
                                        font: playButton.font
                                        color: "white"
                                    }
                                }
                                onClicked: page.store.togglePlay(target.episode)
                            }
                            GhostButtonStyle {
                                objectName: "unsubscribeButton"
                                symbol: "trash"
                                text: qsTr("Unsubscribe")
                                onClicked: confirmation.open()
                            }
                            Item { Layout.fillWidth: true }
                            MetaMono {
                                objectName: "episodeCount"
                                text: qsTr("%n episodes", "", page.show ? page.show.episodes.length : 0)
                            }
                        }
                    }
                }
            }
            EmptyNote {
                objectName: "noEpisodes"
                visible: page.show !== null && episodes.count === 0
                Layout.fillWidth: true
                text: qsTr("No episodes loaded yet — try refreshing.")
                fontSize: Tokens.pt(15)
                color: Tokens.inkTertiary
            }
        }

        ListPanel {
            parent: episodeList.contentItem
            list: episodeList
            width: page.columnWidth
        }

        delegate: EpisodeRow {
            required property Episode record
            env: page.env
            episode: record
            showsShowName: false
            x: 6
            width: page.columnWidth - 12
        }
    }
    ScrollThumb {
        flickable: episodeList
    }

    Clickable {
        id: backChip
        objectName: "backChip"
        x: 32
        y: 12
        leftPadding: 12
        rightPadding: 12
        topPadding: 7
        bottomPadding: 7
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        focusRadius: height / 2
        text: qsTr("Back to Library")
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12.5)
        font.weight: Font.Medium
        onClicked: page.store.back()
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
                text: backChip.text
                font: backChip.font
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
    }

    Popup {
        id: confirmation
        objectName: "unsubscribeConfirmation"
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        anchors.centerIn: Overlay.overlay
        width: 380
        padding: 22
        Overlay.modal: Rectangle { color: Qt.rgba(0.08, 0.06, 0.04, 0.18) }

        background: Item {
            SoftShadow { shapeRadius: 14; shadowRadius: 30; offsetY: 12; shadowOpacity: 0.18 }
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: Qt.rgba(0.988, 0.98, 0.969, 0.97)
                border.width: 1
                border.color: Qt.rgba(0, 0, 0, 0.06)
            }
        }
        contentItem: ColumnLayout {
            spacing: 14
            Text {
                Layout.fillWidth: true
                text: qsTr("Unsubscribe?")
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(20)
                font.weight: Font.DemiBold
                color: Tokens.inkPrimary
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Episodes, transcripts and highlights for this show will be removed.")
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(13)
                color: Tokens.inkSecondary
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 8
                Item { Layout.fillWidth: true }
                GhostButtonStyle {
                    objectName: "cancelButton"
                    text: qsTr("Cancel")
                    onClicked: confirmation.close()
                }
                PrimaryButtonStyle {
                    objectName: "confirmButton"
                    text: qsTr("Unsubscribe")
                    background: Rectangle {
                        radius: 9
                        color: Tokens.dangerPrimary
                    }
                    onClicked: {
                        confirmation.close();
                        const id = page.showId;
                        page.store.unsubscribe(id);
                        page.store.goTo(AppView.Library);
                    }
                }
            }
        }
    }
}
