pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The one row of every episode list: cover, title, show and date, the transcript badge, the downloaded
// mark, the ring of a running job, the length, the queue toggle (its secondary click, or the menu key,
// opens the queue menu) and the play button. A click anywhere else opens the episode page. An episode
// without a show draws nothing and takes no room.
Clickable {
    id: row
    required property ViewEnvironment env
    required property Episode episode
    // The position number shown before the cover; below 0 shows none.
    property int number: -1
    property bool showsShowName: true

    readonly property AppStore store: env.store
    readonly property Show show: episode ? episode.show : null
    // Reads the revision to be asked again when the queue changes.
    readonly property bool queued: episode !== null && env.queue.episodeIdsRevision >= 0
                                   && env.queue.contains(episode.id)
    readonly property bool isPlaying: episode !== null && store.player.currentEpisodeID === episode.id
                                      && store.player.isPlaying
    readonly property bool playFailed: episode !== null && store.player.failedCount > 0
                                       && store.player.hasFailed(episode.id)
    readonly property alias queueButton: queueButton
    readonly property alias playButton: playButton

    visible: show !== null
    // Not by `visible`, which is also false while the row's list is not shown: a list laid out then
    // would take every row for an empty one and build them all.
    implicitWidth: show !== null ? implicitContentWidth + leftPadding + rightPadding : 0
    implicitHeight: show !== null ? implicitContentHeight + topPadding + bottomPadding : 0
    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10
    focusRadius: 12
    listRow: row
    Accessible.name: episode ? episode.title : ""
    // What the row shows beside the title, for screen readers. Written out from compiled parts (no
    // array, no formatter or qsTr calls, which run as script) so that a row rebound while scrolling
    // makes no script garbage, whose collection would stall the scroll.
    Accessible.description: !row.episode || !row.show ? ""
        : (row.show.title !== "" ? row.show.title + " · " : "") + texts.date + " · " + texts.duration
          + (row.episode.transcribed ? " · " + row.transcriptWord : "")
          + (row.episode.downloaded ? " · " + row.downloadedWord : "")
          + (row.episode.playedThrough ? " · " + row.playedWord : "")
          + (jobs.hasRing ? " · " + ring.label : "")
          + (row.playFailed ? " · " + failedNote.text : "")
    // Translated once per row, not per rebinding.
    readonly property string transcriptWord: qsTr("Transcript")
    readonly property string downloadedWord: qsTr("Downloaded")
    readonly property string playedWord: qsTr("Played")
    onClicked: store.navigate(AppView.Episode, episode.id)

    function openQueueMenu() {
        const menu = queueMenu.createObject(queueButton);
        menu.closed.connect(menu.destroy);
        menu.popup(0, queueButton.height);
    }

    EpisodeRowText {
        id: texts
        episode: row.episode
    }
    EpisodeJobs {
        id: jobs
        downloads: row.env.downloads
        transcribes: row.env.transcribes
        episodeId: row.episode ? row.episode.id : ""
    }

    contentItem: RowLayout {
        spacing: 12

        Text {
            visible: row.number >= 0
            Layout.preferredWidth: 22
            text: String(row.number).padStart(2, "0")
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(11)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
        CoverView {
            artworkUrl: row.show ? row.show.artworkUrl : ""
            title: row.show ? row.show.title : ""
            size: 40
            radius: 8
        }
        Column {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "episodeTitle"
                width: parent.width
                text: texts.title
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(15)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "metaLine"
                width: parent.width
                text: row.showsShowName && row.show ? texts.showTitle + " · " + texts.date : texts.date
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(12.5)
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
        RowLayout {
            spacing: 8
            BadgeSoft {
                objectName: "transcriptBadge"
                visible: row.episode !== null && row.episode.transcribed
                icon: "text.alignleft"
                text: "Transcript"
            }
            Icon {
                objectName: "downloadedMark"
                visible: row.episode !== null && row.episode.downloaded
                name: "checkmark.circle.fill"
                size: 13
                color: Tokens.successPrimary
                Accessible.role: Accessible.StaticText
                Accessible.name: qsTr("Downloaded")
            }
            JobRingIndicator {
                id: ring
                objectName: "jobRing"
                visible: jobs.hasRing
                progress: jobs.ring.progress
                label: jobs.hasRing ? qsTr(jobs.ring.label) : ""
                tone: JobRingIndicator.Accent
                accent: row.env.brandAccent
            }
            // Heard to its end (or nearly): its length is no longer what is left to hear.
            Row {
                objectName: "playedMark"
                visible: row.episode !== null && row.episode.playedThrough
                spacing: 3
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "checkmark"
                    size: 11
                    color: Tokens.inkTertiary
                }
                MetaMono {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.playedWord
                }
            }
            Text {
                id: failedNote
                objectName: "playFailed"
                visible: row.playFailed
                text: row.playFailed ? qsTr("Could not be played") : ""
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(11.5)
                color: Tokens.dangerPrimary
                textFormat: Text.PlainText
            }
            MetaMono {
                text: texts.duration
            }
            QueueIconButton {
                id: queueButton
                objectName: "queueButton"
                listRow: row
                symbol: row.queued ? "checkmark" : "plus"
                toolTip: row.queued ? qsTr("Remove from queue") : qsTr("Add to queue")
                onClicked: {
                    if (row.queued)
                        row.store.removeFromQueue(row.episode);
                    else
                        row.store.enqueue(row.episode, "manual", false);
                }
                Keys.onMenuPressed: row.openQueueMenu()
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                        row.openQueueMenu();
                        event.accepted = true;
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: row.openQueueMenu()
                }
            }
            PlayMiniStyle {
                id: playButton
                objectName: "playButton"
                listRow: row
                symbol: row.isPlaying ? "pause.fill" : "play.fill"
                symbolSize: 11
                Accessible.name: row.isPlaying ? qsTr("Pause") : qsTr("Play")
                onClicked: row.store.togglePlay(row.episode)
            }
        }
    }

    // Built when it opens, so a long list does not carry a menu in every row.
    Component {
        id: queueMenu
        Menu {
            id: menu
            objectName: "queueMenu"
            SymbolMenuItem {
                objectName: "playNextItem"
                text: qsTr("Play next")
                symbol: "text.insert"
                onTriggered: row.store.playNext(row.episode, "manual", false)
            }
            SymbolMenuItem {
                objectName: "addToQueueItem"
                text: qsTr("Add to queue")
                symbol: "text.append"
                onTriggered: row.store.enqueue(row.episode, "manual", false)
            }
            MenuSeparator {
                id: separator
            }
            SymbolMenuItem {
                id: removeEntry
                objectName: "removeItem"
                text: qsTr("Remove from queue")
                symbol: "minus.circle"
                destructive: true
                onTriggered: row.store.removeFromQueue(row.episode)
            }
            // Removing is offered only for a queued episode.
            Component.onCompleted: {
                if (!row.queued) {
                    menu.removeItem(removeEntry);
                    menu.removeItem(separator);
                }
            }
        }
    }
}
