pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// One lane per cluster; each mention of a concept by an analysed episode is a dot placed by the episode's
// publication date between the earliest and the latest analysed episode, and dots of one place in a lane
// are set side by side so that each can be seen and clicked. A click on a dot selects its
// concept (again: clears it). From the keyboard the dots are one Tab stop: the arrow keys walk them from
// left to right and Return or Enter selects. To screen readers each dot is a button named by its concept.
FocusScope {
    id: timeline
    required property RecordListModel concepts
    required property RecordListModel episodes
    property var clusters: [] // the lanes, in the fixed cluster order
    property string selected: ""
    // The dot the keyboard is on, as a place in `order`.
    property int currentIndex: 0
    readonly property var order: dots.order
    readonly property alias dots: dots
    signal picked(string name)

    readonly property real labelWidth: 120
    readonly property real laneHeight: 56
    readonly property real laneSpacing: 4

    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.List
    Accessible.name: "Concept timeline"

    TimelineModel {
        id: dots
        concepts: timeline.concepts
        episodes: timeline.episodes
        clusters: timeline.clusters
        plotWidth: dotLayer.width
        onModelReset: timeline.currentIndex = 0
    }

    function markAt(row) {
        return dotMarks.itemAt(row);
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: timeline.laneSpacing

        RowLayout {
            id: axis
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            Item { Layout.preferredWidth: timeline.labelWidth }
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Repeater {
                    model: [dots.start, dots.end]
                    Text {
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        horizontalAlignment: index === 0 ? Text.AlignLeft : Text.AlignRight
                        text: Fmt.date(modelData)
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10.5)
                        font.weight: Font.Medium
                        color: Tokens.inkTertiary
                        textFormat: Text.PlainText
                    }
                }
            }
        }

        Repeater {
            model: timeline.clusters
            RowLayout {
                id: lane
                required property string modelData
                Layout.fillWidth: true
                spacing: 0
                Row {
                    Layout.preferredWidth: timeline.labelWidth
                    spacing: 8
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: ConceptClusters.color(lane.modelData)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: lane.modelData
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(16)
                        font.italic: true
                        color: Tokens.inkPrimary
                        textFormat: Text.PlainText
                    }
                }
                Rectangle {
                    id: plot
                    Layout.fillWidth: true
                    Layout.preferredHeight: timeline.laneHeight
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.4)
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.04)
                    Repeater {
                        model: [0.25, 0.5, 0.75]
                        Rectangle {
                            required property real modelData
                            x: plot.width * modelData - 0.5
                            width: 1
                            height: plot.height
                            color: Qt.rgba(0, 0, 0, 0.04)
                        }
                    }
                }
            }
        }
    }

    // The dots of every lane in one layer over the plots, later dots on top.
    Item {
        id: dotLayer
        objectName: "dotLayer"
        x: timeline.labelWidth
        y: axis.y + axis.height + 8 + timeline.laneSpacing
        width: timeline.width - timeline.labelWidth
        height: timeline.clusters.length * (timeline.laneHeight + timeline.laneSpacing)

        Repeater {
            id: dotMarks
            model: dots
            ConceptMark {
                id: dot
                required property string concept
                required property string cluster
                required property date date
                required property int lane
                required property real fraction
                required property real offset
                required property real diameter
                required property color tint
                readonly property bool isSelected: timeline.selected === concept
                group: timeline
                x: fraction * dotLayer.width + offset - diameter / 2
                y: lane * (timeline.laneHeight + timeline.laneSpacing) + timeline.laneHeight / 2 - diameter / 2
                width: diameter
                height: diameter
                text: Fmt.label(concept)
                Accessible.description: Fmt.date(date) + " · " + cluster
                onActivated: timeline.picked(concept)
                Rectangle {
                    anchors.fill: parent
                    radius: dot.diameter / 2
                    color: Qt.rgba(dot.tint.r, dot.tint.g, dot.tint.b, dot.isSelected ? 1 : 0.85)
                    border.width: 1.5
                    border.color: "white"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        timeline.currentIndex = timeline.order.indexOf(dot.index);
                        dot.focusByPointer();
                        timeline.picked(dot.concept);
                    }
                }
            }
        }
    }
}
