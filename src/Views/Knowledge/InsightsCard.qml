pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// At most three observations about the library; one that names a concept opens it.
Item {
    id: card
    property var insights: [] // [{id, tagLabel, text, concept}]
    property color accent: Tokens.brandOrange
    signal opened(string name)

    implicitHeight: column.implicitHeight + 44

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
            text: qsTr("Wenlo noticed")
        }
        Text {
            visible: card.insights.length === 0
            Layout.fillWidth: true
            text: qsTr("Listen to and analyze a few more episodes — patterns will start showing up here.")
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(15)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkTertiary
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 16
            Repeater {
                model: card.insights
                Clickable {
                    id: insight
                    required property var modelData
                    readonly property string conceptName: modelData.concept
                    Layout.fillWidth: true
                    objectName: "insight-" + modelData.id
                    text: Fmt.bounded(modelData.text)
                    focusRadius: 10
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                    onClicked: {
                        if (conceptName !== "")
                            card.opened(conceptName);
                    }
                    background: Rectangle {
                        radius: 10
                        color: insight.hovered && insight.conceptName !== "" ? Qt.rgba(0, 0, 0, 0.03) : "transparent"
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        Icon {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 4
                            name: "sparkles"
                            size: 11
                            color: card.accent
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            Text {
                                text: insight.modelData.tagLabel
                                font.family: Tokens.mono
                                font.pointSize: Tokens.pt(10.5)
                                font.weight: Font.DemiBold
                                font.letterSpacing: 1
                                color: Tokens.inkTertiary
                                textFormat: Text.PlainText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Fmt.bounded(insight.modelData.text)
                                font.family: Tokens.serif
                                font.pointSize: Tokens.pt(14.5)
                                font.weight: Font.Medium
                                color: Tokens.inkPrimary
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                lineHeightMode: Text.FixedHeight
                                lineHeight: Math.ceil(fontInfo.pixelSize * 1.3) + 3
                                textFormat: Text.PlainText
                            }
                            Text {
                                visible: insight.conceptName !== ""
                                Layout.topMargin: 6
                                text: qsTr("Open") + " " + Fmt.label(insight.conceptName) + " →"
                                font.family: Tokens.sans
                                font.pointSize: Tokens.pt(12.5)
                                font.weight: Font.Medium
                                color: card.accent
                                textFormat: Text.PlainText
                            }
                        }
                    }
                }
            }
        }
    }
}
