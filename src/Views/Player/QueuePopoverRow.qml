pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// One entry of the queue popover: cover, title (with "Now" on the head), show and length, and a remove
// button. A click elsewhere on the row opens the episode's page. An entry whose episode is gone, or has
// no show, draws nothing and takes no room.
Clickable {
    id: row
    required property ViewEnvironment env
    // Null once the entry's episode was deleted.
    required property Episode episode
    required property bool isHead

    readonly property Show show: episode ? episode.show : null
    // Its audio failed the last time it was tried: it waits in the queue, said so.
    readonly property bool playFailed: episode !== null && env.store.player.failedCount > 0
                                       && env.store.player.hasFailed(episode.id)

    signal removeClicked

    visible: show !== null
    implicitHeight: show !== null ? content.implicitHeight + 8 : 0
    implicitWidth: content.implicitWidth
    focusRadius: 8
    hoverEnabled: true
    Accessible.name: episode ? episode.title : ""
    Accessible.description: playFailed ? failedNote.text : ""
    onClicked: env.store.navigate(AppView.Episode, episode.id)

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0, 0, 0, row.down ? 0.06 : (row.hovered ? 0.03 : 0))
    }

    contentItem: RowLayout {
        id: content
        spacing: 10
        CoverView {
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            artworkUrl: row.show ? row.show.artworkUrl : ""
            title: row.show ? row.show.title : ""
            size: 38
            radius: 7
        }
        // Its titles give way to the remove button, which keeps its place at the row's end whatever they
        // hold: they are cut short instead.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: implicitWidth > width
                    Layout.maximumWidth: implicitWidth
                    text: row.episode ? Fmt.label(row.episode.title) : ""
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(13.5)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                Rectangle {
                    objectName: "nowBadge"
                    visible: row.isHead
                    implicitWidth: nowText.implicitWidth + 10
                    implicitHeight: nowText.implicitHeight + 3
                    radius: height / 2
                    color: row.env.brandAccent
                    Text {
                        id: nowText
                        anchors.centerIn: parent
                        text: qsTr("Now")
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(9)
                        font.weight: Font.DemiBold
                        color: "white"
                    }
                }
                Item { Layout.fillWidth: true }
            }
            Text {
                Layout.fillWidth: true
                text: (row.show ? Fmt.label(row.show.title) : "") + " · " + Fmt.dur(row.episode ? row.episode.duration : 0)
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(11)
                color: Tokens.inkTertiary
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                id: failedNote
                objectName: "playFailed"
                visible: row.playFailed
                Layout.fillWidth: true
                text: row.playFailed ? qsTr("Could not be played") : ""
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(11)
                color: Tokens.dangerPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        Clickable {
            id: remove
            objectName: "removeFromQueue"
            listRow: row.listRow
            Layout.minimumWidth: 28
            implicitWidth: 28
            implicitHeight: 28
            focusRadius: 14
            hoverEnabled: true
            Accessible.name: qsTr("Remove from queue")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Remove from queue")
            ToolTip.delay: 600
            onClicked: row.removeClicked()
            // Only the circle takes clicks; its corners belong to the row, which opens the episode.
            containmentMask: QtObject {
                function contains(point: point): bool {
                    const r = remove.width / 2;
                    return (point.x - r) * (point.x - r) + (point.y - r) * (point.y - r) <= r * r;
                }
            }
            contentItem: Icon {
                name: "xmark"
                size: 11
                font.weight: Font.DemiBold
                color: Tokens.inkSecondary
            }
            background: Rectangle {
                radius: 14
                color: Qt.rgba(1, 1, 1, remove.down ? 0.3 : 0.04)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.1)
            }
        }
    }
}
