pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The home page's large card for one episode: its show, title, summary and first concepts, a play button
// that says how far it got, and a way to its page. An episode without a show gives an empty card.
Item {
    id: card
    required property ViewEnvironment env
    required property Episode episode
    required property ListenNow rules

    readonly property AppStore store: env.store
    readonly property Show show: episode ? episode.show : null
    readonly property bool isPlaying: episode !== null && store.player.currentEpisodeID === episode.id
                                      && store.player.isPlaying
    readonly property string playLabel: isPlaying ? "Pause"
        : !episode || episode.played <= 0 ? "Play"
        : "Resume · " + Fmt.time(Math.max(episode.duration * (1 - episode.played), 0))
    visible: show !== null
    implicitHeight: visible ? row.implicitHeight + 56 : 0

    GlassBackground {
        anchors.fill: parent
        overBackdrop: true
    }
    RowLayout {
        id: row
        x: 28
        y: 28
        width: parent.width - 56
        spacing: 28
        CoverView {
            Layout.alignment: Qt.AlignTop
            artworkUrl: card.show ? card.show.artworkUrl : ""
            title: card.show ? card.show.title : ""
            size: 260
            radius: 26
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 260
            spacing: 0
            EyebrowText {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: "Featured · " + (card.show ? Fmt.bounded(card.show.title) : "")
                elide: Text.ElideRight
            }
            Text {
                objectName: "featuredTitle"
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                text: card.episode ? Fmt.bounded(card.episode.title) : ""
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(38)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
            Text {
                objectName: "featuredSummary"
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                text: {
                    // Read here so that the summary follows both fields.
                    if (!card.episode)
                        return "";
                    void card.episode.aiSummary;
                    void card.episode.episodeDescription;
                    return Fmt.bounded(card.rules.summaryOf(card.episode));
                }
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 6
                elide: Text.ElideRight
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(14)
                font.weight: Font.Medium
                font.italic: true
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
            Row {
                objectName: "conceptChips"
                visible: card.episode !== null && card.episode.aiConcepts.length > 0
                Layout.bottomMargin: 16
                spacing: 8
                Repeater {
                    model: card.episode ? card.episode.aiConcepts.slice(0, 4) : []
                    Item {
                        id: chip
                        required property string modelData
                        implicitWidth: chipText.implicitWidth + 20
                        implicitHeight: chipText.implicitHeight + 8
                        GlassBackground {
                            anchors.fill: parent
                            variant: "chip"
                        }
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: chip.modelData
                            font.family: Tokens.sans
                            font.pointSize: Tokens.pt(12)
                            font.weight: Font.Medium
                            color: Tokens.inkSecondary
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                PrimaryButtonStyle {
                    objectName: "featuredPlay"
                    symbol: card.isPlaying ? "pause.fill" : "play.fill"
                    text: card.playLabel
                    onClicked: card.store.togglePlay(card.episode)
                }
                GhostButtonStyle {
                    objectName: "openEpisode"
                    text: qsTr("Open episode")
                    onClicked: card.store.navigate(AppView.Episode, card.episode.id)
                }
                Item { Layout.fillWidth: true }
                MetaMono {
                    text: card.episode ? Fmt.date(card.episode.pubDate) + " · " + Fmt.dur(card.episode.duration) : ""
                }
            }
        }
    }
}
