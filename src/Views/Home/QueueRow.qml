pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// An "Up next" entry: its number, cover, title, show and date, length, and controls to move it up or
// down, play or pause it and take it out of the queue. A click anywhere else opens the episode page.
// The row changes nothing itself: the page handles its signals.
Clickable {
    id: row
    required property ViewEnvironment env
    required property Episode episode
    property int number: 1
    property bool isFirst: false
    property bool isLast: false
    signal moveUp()
    signal moveDown()
    signal remove()

    readonly property AppStore store: env.store
    readonly property Show show: episode ? episode.show : null
    readonly property bool isPlaying: episode !== null && store.player.currentEpisodeID === episode.id
                                      && store.player.isPlaying

    visible: show !== null
    text: episode ? Fmt.label(episode.title) : ""
    focusRadius: 12
    leftPadding: 14
    rightPadding: 14
    topPadding: 10
    bottomPadding: 10
    // Not by `visible`, which is also false while the row's list is not shown: a list laid out then
    // would take every row for an empty one and build them all.
    implicitHeight: show !== null ? implicitContentHeight + topPadding + bottomPadding : 0
    onClicked: store.navigate(AppView.Episode, episode.id)

    background: Rectangle {
        radius: 12
        color: row.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent"
    }
    contentItem: RowLayout {
        spacing: 12
        Text {
            objectName: "number"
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
                width: parent.width
                text: row.episode ? Fmt.label(row.episode.title) : ""
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(15)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                text: row.show ? qsTr("%1 · %2").arg(Fmt.label(row.show.title)).arg(Fmt.date(row.episode.pubDate)) : ""
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(12.5)
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
        RowLayout {
            spacing: 6
            MetaMono {
                Layout.rightMargin: 4
                text: row.episode ? Fmt.dur(row.episode.duration) : ""
            }
            QueueIconButton {
                objectName: "moveUp"
                symbol: "arrow.up"
                symbolSize: 10
                enabled: !row.isFirst
                opacity: row.isFirst ? 0.3 : down ? 0.7 : 1
                Accessible.name: qsTr("Move up")
                onClicked: row.moveUp()
            }
            QueueIconButton {
                objectName: "moveDown"
                symbol: "arrow.down"
                symbolSize: 10
                enabled: !row.isLast
                opacity: row.isLast ? 0.3 : down ? 0.7 : 1
                Accessible.name: qsTr("Move down")
                onClicked: row.moveDown()
            }
            PlayMiniStyle {
                objectName: "playButton"
                symbol: row.isPlaying ? "pause.fill" : "play.fill"
                symbolSize: 11
                Accessible.name: row.isPlaying ? qsTr("Pause") : qsTr("Play")
                onClicked: row.store.togglePlay(row.episode)
            }
            QueueIconButton {
                objectName: "removeButton"
                symbol: "xmark"
                symbolSize: 10
                toolTip: qsTr("Remove from queue")
                onClicked: row.remove()
            }
        }
    }
}
