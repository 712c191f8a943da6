import QtQuick
import QtQuick.Controls
import Tuvo

// A menu entry of a one-of-many choice: its label, and a check mark beside it while it is the current
// choice. The menu only reports the pick: `current` alone checks the entry, so choosing the current
// entry again keeps its mark.
MenuItem {
    id: choice
    property bool current: false
    property font labelFont: Qt.font({ family: Tokens.sans, pointSize: Tokens.pt(12) })

    checkable: true
    checked: current
    onToggled: checked = Qt.binding(() => current)
    indicator: null
    contentItem: Row {
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: choice.text
            font: choice.labelFont
            color: Tokens.inkPrimary
            textFormat: Text.PlainText
        }
        Icon {
            objectName: "checkmark"
            anchors.verticalCenter: parent.verticalCenter
            visible: choice.current
            name: "checkmark"
            size: 11
            color: Tokens.inkPrimary
        }
    }
}
