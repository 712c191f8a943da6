pragma ComponentBehavior: Bound
import QtQuick
import Tuvo

// The segmented control: items is a list of { value, label }; the pill whose value equals selection is
// raised. A click emits picked(value); the owner writes it back into what selection is bound to.
Rectangle {
    id: bar
    property var items: []
    property var selection
    signal picked(var value)

    implicitWidth: row.implicitWidth + 6
    implicitHeight: row.implicitHeight + 6
    radius: 9
    color: Qt.rgba(0, 0, 0, 0.05)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: bar.items
            Pill {
                required property var modelData
                value: modelData.value
                label: modelData.label
                selection: bar.selection
                onClicked: bar.picked(value)
            }
        }
    }
}
