pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// A started, unfinished episode on the home page: its show, title, a play button, how far it got and the
// time left. The play button plays or pauses; a click anywhere else opens the episode page.
Clickable {
    id: card
    required property ViewEnvironment env
    required property Episode record

    readonly property AppStore store: env.store
    readonly property Show show: record.show
    readonly property bool isPlaying: store.player.currentEpisodeID === record.id && store.player.isPlaying

    visible: show !== null
    text: Fmt.label(record.title)
    focusRadius: 28
    padding: 14
    implicitHeight: visible ? implicitContentHeight + topPadding + bottomPadding : 0
    onClicked: store.navigate(AppView.Episode, record.id)

    background: GlassBackground {
        variant: "tile"
    }
    contentItem: RowLayout {
        spacing: 14
        CoverView {
            artworkUrl: card.show ? card.show.artworkUrl : ""
            title: card.show ? card.show.title : ""
            size: 64
            radius: 14
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                text: card.show ? Fmt.label(card.show.title) : ""
                elide: Text.ElideRight
                font.family: Tokens.mono
                font.pointSize: Tokens.pt(11)
                font.weight: Font.DemiBold
                font.letterSpacing: 0.7
                font.capitalization: Font.AllUppercase
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                text: Fmt.label(card.record.title)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(16)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                PlayMiniStyle {
                    objectName: "playButton"
                    symbol: card.isPlaying ? "pause.fill" : "play.fill"
                    symbolSize: 11
                    Accessible.name: card.isPlaying ? qsTr("Pause") : qsTr("Play")
                    onClicked: card.store.togglePlay(card.record)
                }
                Item {
                    objectName: "progressBar"
                    Layout.fillWidth: true
                    implicitHeight: 3
                    Rectangle {
                        width: parent.width
                        height: 3
                        radius: 1.5
                        color: Qt.rgba(0, 0, 0, 0.08)
                    }
                    Rectangle {
                        objectName: "progressFill"
                        width: parent.width * card.record.played
                        height: 3
                        radius: 1.5
                        color: Qt.rgba(Tokens.inkPrimary.r, Tokens.inkPrimary.g, Tokens.inkPrimary.b, 0.85)
                    }
                }
                Text {
                    objectName: "timeLeft"
                    text: qsTr("%1 left").arg(Fmt.time(card.record.duration * (1 - card.record.played)))
                    font.family: Tokens.mono
                    font.pointSize: Tokens.pt(10.5)
                    font.weight: Font.Medium
                    color: Tokens.inkTertiary
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
