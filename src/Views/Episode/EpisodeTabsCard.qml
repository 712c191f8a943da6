pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The left card of the episode page: the tabs Description, Transcript and Highlights with the line count
// and the delete button of a transcript, and the selected tab's body.
ColumnLayout {
    id: card
    required property ViewEnvironment env
    required property Episode episode
    required property EpisodeInsight insight
    required property TranscribeJob transcription
    required property string tab
    signal tabPicked(string tab)
    signal deleteTranscriptAsked()
    signal transcribeAsked()

    spacing: 0

    HighlightsModel {
        id: highlights
        context: card.env.modelContext
        episodeId: card.episode.id
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: tabRow.implicitHeight + 20
        RowLayout {
            id: tabRow
            x: 14
            y: 10
            width: parent.width - 28
            spacing: 4
            Repeater {
                model: [
                    { value: "description", label: qsTr("Description") },
                    { value: "transcript", label: qsTr("Transcript") },
                    { value: "highlights", label: qsTr("Highlights") + " · " + highlights.count }
                ]
                Choice {
                    id: tabButton
                    required property var modelData
                    readonly property bool selected: card.tab === modelData.value
                    objectName: "tab-" + modelData.value
                    text: modelData.label
                    chosen: selected
                    focusRadius: 8
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 9
                    bottomPadding: 9
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    onClicked: card.tabPicked(modelData.value)
                    contentItem: Text {
                        text: tabButton.text
                        font.family: Tokens.sans
                        font.pointSize: Tokens.pt(13)
                        font.weight: tabButton.selected ? Font.DemiBold : Font.Medium
                        color: tabButton.selected ? Tokens.inkPrimary : Tokens.inkSecondary
                        textFormat: Text.PlainText
                    }
                    background: Rectangle {
                        radius: 8
                        color: tabButton.selected ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
                    }
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                visible: card.episode.transcribed
                text: qsTr("%n lines", "", card.episode.transcriptLineCount)
                font.family: Tokens.mono
                font.pointSize: Tokens.pt(11)
                font.weight: Font.Medium
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }
            Clickable {
                objectName: "deleteTranscript"
                visible: card.episode.transcribed
                Accessible.name: qsTr("Delete transcript")
                implicitWidth: 22
                implicitHeight: 22
                focusRadius: 5
                onClicked: card.deleteTranscriptAsked()
                contentItem: Icon {
                    name: "trash"
                    size: 11
                }
                background: Rectangle {
                    radius: 5
                    color: Qt.rgba(0, 0, 0, 0.04)
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Qt.rgba(0, 0, 0, 0.06)
        }
    }

    StackLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        currentIndex: ["description", "transcript", "highlights"].indexOf(card.tab)

        // Description: the feed's text, escaped before its web addresses become links.
        ScrollView {
            id: descriptionScroll
            clip: true
            contentWidth: availableWidth
            TextEdit {
                objectName: "descriptionText"
                width: descriptionScroll.availableWidth
                padding: 24
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                textFormat: TextEdit.RichText
                visible: card.episode.episodeDescription !== ""
                text: visible ? LinkText.richText(Fmt.segmented(Fmt.bounded(card.episode.episodeDescription)), card.env.brandAccent) : ""
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(16)
                font.weight: Font.Medium
                color: Tokens.inkSecondary
                onLinkActivated: link => LinkText.openWebLink(link)
                HoverHandler {
                    cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }
            Text {
                visible: card.episode.episodeDescription === ""
                width: descriptionScroll.availableWidth
                padding: 36
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("No description in the feed.")
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(16)
                font.weight: Font.Medium
                font.italic: true
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }
        }

        TranscriptTab {
            env: card.env
            episode: card.episode
            insight: card.insight
            transcription: card.transcription
            shown: card.tab === "transcript" && card.visible
            onTranscribeAsked: card.transcribeAsked()
        }

        // Highlights, newest first.
        Item {
            ListView {
                id: highlightList
                objectName: "highlightList"
                anchors.fill: parent
                anchors.margins: 24
                clip: true
                spacing: 12
                visible: count > 0
                model: highlights
                // A card is as wide as its quote needs, up to the list's width, and centred.
                delegate: Item {
                    id: highlightCard
                    required property Highlight record
                    readonly property real cardWidth: Math.min(width, cardBody.implicitWidth + 32)
                    width: ListView.view.width
                    implicitHeight: cardBody.implicitHeight + 28
                    Rectangle {
                        objectName: "highlightCard"
                        x: (parent.width - parent.cardWidth) / 2
                        width: parent.cardWidth
                        height: parent.height
                        radius: 12
                        color: Qt.rgba(card.env.brandAccent.r, card.env.brandAccent.g, card.env.brandAccent.b, 0.04)
                        border.width: 1
                        border.color: Qt.rgba(card.env.brandAccent.r, card.env.brandAccent.g, card.env.brandAccent.b, 0.12)
                    }
                    RowLayout {
                        id: cardBody
                        x: (parent.width - parent.cardWidth) / 2 + 16
                        y: 14
                        width: parent.cardWidth - 32
                        spacing: 12
                        Icon {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 4
                            name: "bookmark.fill"
                            size: 13
                            color: card.env.brandAccent
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                Layout.fillWidth: true
                                text: "\"" + Fmt.bounded(highlightCard.record.quote) + "\""
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                lineHeight: 1.15
                                font.family: Tokens.serif
                                font.pointSize: Tokens.pt(17)
                                font.weight: Font.Medium
                                font.italic: true
                                color: Tokens.inkPrimary
                                textFormat: Text.PlainText
                            }
                            RowLayout {
                                spacing: 12
                                TextButtonStyle {
                                    objectName: "highlightPlay"
                                    listRow: highlightCard
                                    symbol: "play.fill"
                                    text: Fmt.time(highlightCard.record.at)
                                    onClicked: card.env.store.playFrom(card.episode, highlightCard.record.at, false)
                                }
                                TextButtonStyle {
                                    objectName: "highlightRemove"
                                    listRow: highlightCard
                                    text: qsTr("Remove")
                                    onClicked: {
                                        const error = card.env.store.removeHighlight(highlightCard.record);
                                        if (error !== "")
                                            card.env.store.toast(error);
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Text {
                visible: highlights.count === 0
                anchors.fill: parent
                padding: 36
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("No highlights yet. Right-click any transcript line to save it as a highlight.")
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(15)
                font.weight: Font.Medium
                font.italic: true
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }
        }
    }
}
