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
                text: "Featured · " + (card.show ? Fmt.label(card.show.title) : "")
                elide: Text.ElideRight
            }
            Text {
                objectName: "featuredTitle"
                Layout.fillWidth: true
                Layout.bottomMargin: 14
                text: card.episode ? Fmt.label(card.episode.title) : ""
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
            // A row of chips while they fit; in a narrow window they go on to a second row, and a name
            // wider than the card is cut, so that none reaches past the card's edge.
            FlowLayout {
                objectName: "conceptChips"
                visible: card.episode !== null && card.episode.aiConcepts.length > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                spacing: 8
                Repeater {
                    model: card.episode ? card.episode.aiConcepts.slice(0, 4) : []
                    Item {
                        id: chip
                        required property string modelData
                        // At most the column's width, which the row gives it whatever it holds.
                        implicitWidth: Math.min(chipText.implicitWidth + 20, row.width - 260 - 28)
                        implicitHeight: chipText.implicitHeight + 8
                        GlassBackground {
                            anchors.fill: parent
                            variant: "chip"
                        }
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            width: Math.min(implicitWidth, chip.width - 20)
                            elide: Text.ElideRight
                            text: Fmt.label(chip.modelData)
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
                // Takes the room left, so that in a narrow window the date gives way before the buttons.
                MetaMono {
                    objectName: "featuredMeta"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideLeft
                    text: card.episode ? Fmt.date(card.episode.pubDate) + " · " + Fmt.dur(card.episode.duration) : ""
                }
            }
        }
    }
}
