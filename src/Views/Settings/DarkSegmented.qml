pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The settings page's segmented control: equally wide segments over `items` ({value, label}, labels
// already translated); the segment whose value is `selection` is dark. A press reports `picked` with
// its value, also on the chosen segment; the owner writes it back into what `selection` is bound to.
RowLayout {
    id: bar
    property var items: []
    property var selection
    signal picked(var value)

    Layout.fillWidth: true
    spacing: 4

    Repeater {
        model: bar.items
        Clickable {
            id: segment
            required property var modelData
            readonly property bool chosen: bar.selection === modelData.value

            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            leftPadding: 14
            rightPadding: 14
            topPadding: 8
            bottomPadding: 8
            focusRadius: 8
            text: modelData.label
            Accessible.checkable: true
            Accessible.checked: chosen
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
