pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The six newest saved highlights; each opens its episode's page.
Item {
    id: card
    required property ViewEnvironment env
    // All the highlights saved, not only those listed.
    property int total: 0

    implicitHeight: column.implicitHeight + 44

    HighlightsModel {
        id: newest
        context: card.env.modelContext
        limit: 6
    }

    GlassBackground {
        overBackdrop: true
        variant: "panel"
        anchors.fill: parent
    }
    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 22
        spacing: 0

        EyebrowText {
            Layout.bottomMargin: 12
            text: qsTr("Saved highlights") + " · " + card.total
        }
        Text {
            visible: newest.count === 0
            text: qsTr("No highlights saved.")
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(15)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
        ListView {
            objectName: "highlights"
            visible: newest.count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            interactive: false
            spacing: 14
            model: newest
            delegate: Clickable {
                id: highlight
                listRow: highlight
                required property Highlight record
                readonly property Episode episode: record.episode
                readonly property Show show: episode ? episode.show : null
                width: ListView.view.width
                text: Fmt.bounded(record.quote)
                focusRadius: 4
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                bottomPadding: 14
                onClicked: {
                    if (episode)
                        card.env.store.navigate(AppView.Episode, episode.id);
                }
                background: Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Qt.rgba(0, 0, 0, 0.06)
                }
                contentItem: ColumnLayout {
                    spacing: 8
                    Text {
                        Layout.fillWidth: true
                        text: "\"" + Fmt.bounded(highlight.record.quote) + "\""
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(16)
                        font.weight: Font.Medium
                        font.italic: true
                        color: Tokens.inkPrimary
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(fontInfo.pixelSize * 1.3) + 3
                        textFormat: Text.PlainText
                    }
                    RowLayout {
                        spacing: 8
                        CoverView {
                            visible: highlight.show !== null
                            artworkUrl: highlight.show ? highlight.show.artworkUrl : ""
                            title: highlight.show ? highlight.show.title : ""
                            size: 20
                            radius: 4
                        }
                        Text {
                            visible: highlight.show !== null
                            text: highlight.show ? Fmt.label(highlight.show.title) : ""
                            font.family: Tokens.sans
                            font.pointSize: Tokens.pt(11.5)
                            color: Tokens.inkSecondary
                            textFormat: Text.PlainText
                        }
                        Text {
                            text: Fmt.time(highlight.record.at)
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
    }
}
