pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The floating bar at the bottom of the page area that controls the episode in the player: cover and
// titles (opening the episode's page), skips, play and pause, the rate, the line being spoken and the
// queue, and below them the elapsed time, the seek bar and the length. It is there while the player
// holds an episode of a subscribed show, paused or not, and takes no room otherwise. What plays (titles,
// cover, length) is the player's; the episode's record gives its chapters, highlights and lines. Every
// playback action goes to the player itself; the store only opens pages and keeps the chosen rate.
Item {
    id: dock
    objectName: "playerDock"
    required property ViewEnvironment env

    readonly property AppStore store: env.store
    readonly property AudioPlayerStore player: store.player
    readonly property Episode episode: lookup.episode
    readonly property bool shown: player.showID !== ""
    readonly property int queueCount: Math.max(env.queue.count - 1, 0)
    readonly property double duration: player.duration
    readonly property bool wide: duration >= 3600
    readonly property alias scrubber: scrubber
    // Built the first time it opens.
    readonly property QtObject queuePopover: queuePopoverHolder.popup
    readonly property alias queueButton: queueButton
    readonly property alias ratePicker: ratePicker
    readonly property alias marquee: marquee

    visible: shown
    implicitHeight: shown ? bar.implicitHeight + 12 : 0

    EpisodeLookup {
        id: lookup
        context: dock.env.modelContext
        episodeId: dock.player.currentEpisodeID
    }

    function skip(seconds) {
        player.seek(player.currentTime + seconds, player.skipTolerance);
    }

    Item {
        id: bar
        objectName: "dockBar"
        visible: dock.shown
        anchors.horizontalCenter: parent.horizontalCenter
        y: 0
        width: Math.min(dock.width - 32, 880)
        implicitHeight: column.implicitHeight + 24
        height: implicitHeight

        GlassBackground {
            anchors.fill: parent
            variant: "dock"
            still: true
        }
        // The bar shows the plain arrow, whatever the page below it asked for.
        HoverHandler {
            cursorShape: Qt.ArrowCursor
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                // Cover and titles: opens the episode's page.
                Clickable {
                    id: coverMeta
                    objectName: "coverMeta"
                    Layout.preferredWidth: 240
                    Layout.minimumWidth: 120
                    Layout.fillWidth: true
                    Layout.maximumWidth: 240
                    implicitHeight: 48
                    focusRadius: 10
                    Accessible.name: dock.player.title
                    onClicked: dock.store.navigate(AppView.Episode, dock.player.currentEpisodeID)
                    contentItem: RowLayout {
                        spacing: 12
                        CoverView {
                            artworkUrl: dock.player.artworkUrl
                            title: dock.player.showTitle
                            size: 48
                            radius: 9
                            playing: dock.player.isPlaying
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                objectName: "episodeTitle"
                                Layout.fillWidth: true
                                text: Fmt.label(dock.player.title)
                                font.family: Tokens.serif
                                font.pointSize: Tokens.pt(14)
                                font.weight: Font.Medium
                                color: Tokens.inkPrimary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                            }
                            Text {
                                objectName: "showTitle"
                                Layout.fillWidth: true
                                text: Fmt.label(dock.player.showTitle)
                                font.family: Tokens.sans
                                font.pointSize: Tokens.pt(11.5)
                                color: Tokens.inkSecondary
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                textFormat: Text.PlainText
                            }
                        }
                    }
                    background: Item {}
                }

                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }

                // Transport: skips read the time at the moment of the click; the player clamps at 0.
                RowLayout {
                    objectName: "transport"
                    spacing: 14
                    DockBtn {
                        objectName: "back15"
                        text: "\u221215"
                        Accessible.name: qsTr("Back 15 seconds")
                        onClicked: dock.skip(-15)
                    }
                    DockIcon {
                        objectName: "back5"
                        symbol: "gobackward.5"
                        Accessible.name: qsTr("Back 5 seconds")
                        onClicked: dock.skip(-5)
                    }
                    Clickable {
                        id: playPause
                        objectName: "playPause"
                        implicitWidth: 38
                        implicitHeight: 38
                        focusRadius: 19
                        Accessible.name: dock.player.isPlaying ? qsTr("Pause") : qsTr("Play")
                        onClicked: dock.player.isPlaying ? dock.player.pause() : dock.player.play()
                        contentItem: Icon {
                            objectName: "playPauseIcon"
                            name: dock.player.isPlaying ? "pause.fill" : "play.fill"
                            size: 16
                            color: "white"
                        }
                        background: Rectangle {
                            radius: 19
                            color: playPause.down ? Tokens.brandOrange : Tokens.inkOnPaper
                        }
                    }
                    DockIcon {
                        objectName: "forward5"
                        symbol: "goforward.5"
                        Accessible.name: qsTr("Forward 5 seconds")
                        onClicked: dock.skip(5)
                    }
                    DockBtn {
                        objectName: "forward30"
                        text: "+30"
                        Accessible.name: qsTr("Forward 30 seconds")
                        onClicked: dock.skip(30)
                    }
                    RatePicker {
                        id: ratePicker
                        objectName: "ratePicker"
                        store: dock.store
                        accent: dock.env.brandAccent
                    }
                }

                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }

                // The line being spoken and the queue.
                RowLayout {
                    Layout.preferredWidth: 240
                    Layout.minimumWidth: 120
                    Layout.fillWidth: true
                    Layout.maximumWidth: 240
                    spacing: 8
                    ActiveLineMarquee {
                        id: marquee
                        objectName: "activeLine"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        episode: dock.episode
                        time: dock.player.currentTime
                        visible: marquee.lookup.lineCount > 0
                    }
                    Item {
                        visible: !marquee.visible
                        Layout.fillWidth: true
                    }
                    Clickable {
                        id: queueButton
                        objectName: "queueButton"
                        implicitWidth: 44
                        implicitHeight: 40
                        focusRadius: 19
                        hoverEnabled: true
                        Accessible.name: qsTr("Queue")
                        ToolTip.visible: hovered && !queuePopoverHolder.popupVisible
                        ToolTip.text: qsTr("Queue")
                        ToolTip.delay: 600
                        onClicked: queuePopoverHolder.toggle()
                        contentItem: Item {
                            Rectangle {
                                x: (parent.width - 38) / 2
                                y: (parent.height - 38) / 2
                                width: 38
                                height: 38
                                radius: 19
                                color: queuePopoverHolder.popupVisible
                                       ? Qt.rgba(dock.env.brandAccent.r, dock.env.brandAccent.g, dock.env.brandAccent.b, 0.1)
                                       : "transparent"
                                Icon {
                                    anchors.centerIn: parent
                                    name: "list.bullet"
                                    size: 14
                                    color: queuePopoverHolder.popupVisible ? dock.env.brandAccent : Tokens.inkPrimary
                                }
                            }
                            Rectangle {
                                objectName: "queueBadge"
                                visible: dock.queueCount >= 1
                                x: parent.width - width + 5 - 4
                                y: -2
                                width: Math.max(badgeText.implicitWidth + 8, 15)
                                height: Math.max(badgeText.implicitHeight, 15)
                                radius: height / 2
                                color: Tokens.inkOnPaper
                                Text {
                                    id: badgeText
                                    objectName: "queueBadgeText"
                                    anchors.centerIn: parent
                                    text: dock.queueCount
                                    font.family: Tokens.mono
                                    font.pointSize: Tokens.pt(9)
                                    font.weight: Font.DemiBold
                                    color: "white"
                                }
                            }
                        }
                        background: Item {}

                        LazyPopup {
                            id: queuePopoverHolder
                            component: QueuePopover {
                                objectName: "queuePopover"
                                env: dock.env
                                x: queueButton.width - width
                                y: -implicitHeight - 10
                            }
                        }
                    }
                }
            }

            // Elapsed, the seek bar, the length.
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    objectName: "elapsed"
                    Layout.preferredWidth: dock.wide ? 64 : 44
                    text: Fmt.clock(dock.player.currentTime, dock.wide)
                    Accessible.name: qsTr("Elapsed") + " " + text
                    font.family: Tokens.mono
                    font.pointSize: Tokens.pt(11)
                    font.weight: Font.Medium
                    color: Tokens.inkTertiary
                    horizontalAlignment: Text.AlignLeft
                }
                ChapterScrubber {
                    id: scrubber
                    objectName: "scrubber"
                    Layout.fillWidth: true
                    currentTime: dock.player.currentTime
                    duration: dock.duration
                    chapters: dock.episode ? ChapterParser.chapters(dock.episode.episodeDescription, dock.duration) : []
                    highlights: dock.episode ? dock.episode.highlights : []
                    accent: dock.env.brandAccent
                    onCommit: seconds => dock.player.commitSeek(seconds)
                }
                Text {
                    objectName: "total"
                    Layout.preferredWidth: dock.wide ? 64 : 44
                    text: Fmt.clock(dock.duration, dock.wide)
                    Accessible.name: qsTr("Length") + " " + text
                    font.family: Tokens.mono
                    font.pointSize: Tokens.pt(11)
                    font.weight: Font.Medium
                    color: Tokens.inkTertiary
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }

    // A text skip button ("−15", "+30").
    component DockBtn: Clickable {
        id: textButton
        implicitWidth: 38
        implicitHeight: 38
        focusRadius: 19
        contentItem: Text {
            text: textButton.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(11)
            font.weight: Font.DemiBold
            color: Tokens.inkPrimary
        }
        background: Rectangle {
            radius: 19
            color: Qt.rgba(0, 0, 0, textButton.down ? 0.06 : 0)
        }
    }

    // A symbol skip button.
    component DockIcon: Clickable {
        id: iconButton
        property string symbol
        implicitWidth: 38
        implicitHeight: 38
        focusRadius: 19
        contentItem: Icon {
            name: iconButton.symbol
            size: 14
            color: Tokens.inkPrimary
        }
        background: Rectangle {
            radius: 19
            color: Qt.rgba(0, 0, 0, iconButton.down ? 0.06 : 0)
        }
    }
}
