pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// Asked once, the first time the on-device engine transcribes: which model to use, with each package's
// real size and whether it is on disk already; or the cloud engine instead.
ColumnLayout {
    id: card
    required property color accent
    required property string selection
    signal picked(string modelId)
    signal closed()
    signal downloadAndGo()
    signal useCloud()

    spacing: 12

    RowLayout {
        spacing: 6
        Icon {
            name: "waveform"
            size: 11
            color: card.accent
        }
        EyebrowText { text: "Set up transcription · one-time" }
        Item { Layout.fillWidth: true }
        Clickable {
            objectName: "pickerClose"
            Accessible.name: qsTr("Close")
            implicitWidth: 18
            implicitHeight: 18
            focusRadius: 9
            onClicked: card.closed()
            contentItem: Icon {
                name: "xmark"
                size: 10
                font.weight: Font.DemiBold
            }
            background: Rectangle {
                radius: 9
                color: Qt.rgba(0, 0, 0, 0.04)
            }
        }
    }

    Repeater {
        model: LocalWhisperService.models
        Choice {
            id: option
            required property var modelData
            readonly property bool selected: card.selection === modelData.id
            objectName: "modelOption-" + modelData.title
            Layout.fillWidth: true
            text: modelData.title
            chosen: selected
            focusRadius: 8
            leftPadding: 10
            rightPadding: 10
            topPadding: 8
            bottomPadding: 8
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: card.picked(modelData.id)
            background: Rectangle {
                radius: 8
                color: option.selected ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.06) : "transparent"
                border.width: 1
                border.color: option.selected ? Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.25)
                                              : Qt.rgba(0, 0, 0, 0.05)
            }
            contentItem: RowLayout {
                spacing: 12
                Icon {
                    name: option.selected ? "largecircle.fill.circle" : "circle"
                    size: 14
                    color: option.selected ? card.accent : Tokens.inkTertiary
                }
                ColumnLayout {
                    spacing: 1
                    RowLayout {
                        spacing: 6
                        Text {
                            text: option.modelData.title
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(14)
                            font.weight: Font.Medium
                            color: Tokens.inkPrimary
                            textFormat: Text.PlainText
                        }
                        Text {
                            visible: option.modelData.recommended
                            text: qsTr("Recommended")
                            leftPadding: 5
                            rightPadding: 5
                            topPadding: 1
                            bottomPadding: 1
                            font.family: Tokens.mono
                            font.pointSize: Tokens.pt(9.5)
                            font.weight: Font.DemiBold
                            color: card.accent
                            textFormat: Text.PlainText
                            Rectangle {
                                z: -1
                                anchors.fill: parent
                                radius: height / 2
                                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)
                            }
                        }
                    }
                    Text {
                        objectName: "modelCaption"
                        // The size of the file this engine really downloads, and what this machine does with it.
                        text: LocalWhisperService.caption(option.modelData.id)
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(11)
                        font.weight: Font.Medium
                        color: Tokens.inkTertiary
                        textFormat: Text.PlainText
                    }
                }
                Item { Layout.fillWidth: true }
                Row {
                    visible: LocalWhisperService.modelsRevision, LocalWhisperService.isModelIdCached(option.modelData.id)
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.circle.fill"
                        size: 10
                        color: Tokens.successPrimary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Cached")
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10)
                        font.weight: Font.Medium
                        color: Tokens.inkSecondary
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    RowLayout {
        spacing: 10
        Item { Layout.fillWidth: true }
        GhostSmallButtonStyle {
            objectName: "useCloud"
            text: qsTr("Use cloud instead")
            onClicked: card.useCloud()
        }
        PrimaryButtonStyle {
            objectName: "downloadAndGo"
            symbol: "arrow.down.circle"
            text: qsTr("Download & Go")
            onClicked: card.downloadAndGo()
        }
    }
}
