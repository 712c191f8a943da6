import QtQuick
import QtQuick.Layouts
import Tuvo

// A panel saying that a list has nothing yet, centred in italics, with room for a button below the text.
Item {
    id: panel
    property alias text: label.text
    property alias fontSize: label.font.pointSize
    property alias color: label.color
    default property alias extra: stack.data
    implicitHeight: stack.implicitHeight + 80
    GlassBackground {
        anchors.fill: parent
    }
    ColumnLayout {
        id: stack
        anchors.centerIn: parent
        width: parent.width - 80
        spacing: 18
        Text {
            id: label
            objectName: "emptyText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Tokens.serif
            font.weight: Font.Medium
            font.italic: true
            textFormat: Text.PlainText
        }
    }
}
