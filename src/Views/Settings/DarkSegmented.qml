pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The settings page's segmented control: equally wide segments over `items` ({value, label}, labels
// already translated); the segment whose value is `selection` is dark. A press reports `picked` with
// its value, also on the chosen segment; the owner writes it back into what `selection` is bound to.
// When an equal share is too narrow for a label, each segment gets its label's width and an equal part
// of what is left, so no label is cut.
Row {
    id: bar
    property var items: []
    property var selection
    signal picked(var value)

    readonly property real segmentPadding: 14
    // Labels measured in the chosen (bolder) weight, so choosing a segment never cuts its label.
    readonly property var natural: items.map(item => metrics.advanceWidth(item.label) + 2 * segmentPadding)
    readonly property real free: width - spacing * Math.max(0, items.length - 1)
    readonly property bool equalShares: items.length === 0 || Math.max(...natural) * items.length <= free
    readonly property real leftOver: free - natural.reduce((sum, w) => sum + w, 0)

    Layout.fillWidth: true
    spacing: 4

    FontMetrics {
        id: metrics
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(13)
        font.weight: Font.DemiBold
    }

    Repeater {
        model: bar.items
        Choice {
            id: segment
            required property var modelData
            required property int index
            chosen: bar.selection === modelData.value

            width: bar.equalShares ? bar.free / bar.items.length
                                   : bar.natural[index] + Math.max(0, bar.leftOver) / bar.items.length
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            leftPadding: bar.segmentPadding
            rightPadding: bar.segmentPadding
            topPadding: 8
            bottomPadding: 8
            focusRadius: 8
            text: modelData.label
            onClicked: bar.picked(modelData.value)

            contentItem: Text {
                text: segment.text
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(13)
                font.weight: segment.chosen ? Font.DemiBold : Font.Medium
                color: segment.chosen ? "white" : Tokens.inkSecondary
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            background: Rectangle {
                radius: 8
                color: segment.chosen ? Tokens.inkOnPaper : Qt.rgba(0, 0, 0, segment.down ? 0.08 : 0.04)
            }
        }
    }
}
