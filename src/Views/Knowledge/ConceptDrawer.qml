pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The side panel of the selected concept: its cluster and name, how often and in how many episodes it
// was mentioned, its AI definition (asked for by itself when missing), and the episodes that mention it.
Item {
    id: drawer
    required property ViewEnvironment env
    required property Concept concept
    readonly property alias definer: definer
    signal closed()

    readonly property string name: concept ? concept.name : ""
    readonly property string cluster: concept ? concept.cluster : ""
    readonly property string definition: concept ? concept.aiDefinition : ""
    readonly property color clusterColor: ConceptClusters.color(cluster)

    implicitHeight: content.implicitHeight + 44
    Keys.onEscapePressed: closed()

    ConceptDefiner {
        id: definer
        store: drawer.env.store
        concept: drawer.concept
    }

    GlassBackground {
        variant: "panel"
        anchors.fill: parent
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 22
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 14
            spacing: 10
            // The dot's ring is a 4-point stroke on its edge: half of it lies over the dot.
            Rectangle {
                width: 14
                height: 14
                radius: 7
                color: Qt.rgba(drawer.clusterColor.r, drawer.clusterColor.g, drawer.clusterColor.b, 0.22)
                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: drawer.clusterColor
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                EyebrowText {
                    Layout.bottomMargin: 2
                    text: qsTr(drawer.cluster)
                }
                Text {
                    Layout.fillWidth: true
                    text: Fmt.label(drawer.name)
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(22)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    textFormat: Text.PlainText
                }
            }
            Clickable {
                objectName: "closeDrawer"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 22
                implicitHeight: 22
                focusRadius: 5
                Accessible.name: "Close"
                background: Rectangle {
                    radius: 5
                    color: Qt.rgba(0, 0, 0, 0.04)
                }
                contentItem: Icon {
                    name: "xmark"
                    size: 10
                    color: Tokens.inkSecondary
                }
                onClicked: drawer.closed()
            }
        }

        // One scroll area for the figures, the definition and the mentioning episodes.
        Flickable {
            id: scroll
            objectName: "drawerScroll"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 540)
            contentWidth: width
            contentHeight: inner.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height

            ColumnLayout {
                id: inner
                width: scroll.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 14
                    spacing: 24
                    Repeater {
                        model: [
                            { label: qsTr("Mentioned"), figure: drawer.concept ? drawer.concept.count : 0, unit: "×", gap: 0 },
                            { label: qsTr("Across"), figure: definer.mentions.count, unit: "ep", gap: 4 }
                        ]
                        ColumnLayout {
                            id: figure
                            required property var modelData
                            spacing: 0
                            Text {
                                text: figure.modelData.label
                                font.family: Tokens.mono
                                font.pointSize: Tokens.pt(10)
                                font.weight: Font.Medium
                                color: Tokens.inkTertiary
                                textFormat: Text.PlainText
                            }
                            Row {
                                spacing: figure.modelData.gap
                                Text {
                                    text: String(figure.modelData.figure)
                                    font.family: Tokens.serif
                                    font.pointSize: Tokens.pt(22)
                                    font.weight: Font.Medium
                                    color: Tokens.inkPrimary
                                    textFormat: Text.PlainText
                                }
                                Text {
                                    anchors.baseline: parent.children[0].baseline
                                    text: figure.modelData.unit
                                    font.family: Tokens.sans
                                    font.pointSize: Tokens.pt(13)
                                    color: Tokens.inkTertiary
                                    textFormat: Text.PlainText
                                }
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Qt.rgba(0, 0, 0, 0.06)
                }

                DefinitionArea {
                    Layout.fillWidth: true
                    definition: drawer.definition
                    definer: drawer.definer
                }

                EyebrowText {
                    Layout.topMargin: 18
                    Layout.bottomMargin: 10
                    text: qsTr("From the transcripts")
                }

                ListView {
                    id: mentions
                    objectName: "mentions"
                    Layout.fillWidth: true
                    Layout.preferredHeight: contentHeight
                    interactive: false
                    spacing: 12
                    model: definer.mentions
                    delegate: MentionRow {
                        width: mentions.width
                        env: drawer.env
                    }
                }
            }
        }
    }
}
