pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// In place of the main window when the library cannot be opened: the program ends when it closes.
Window {
    id: root
    required property string reason

    width: 560
    height: 240
    visible: true
    title: "Tuvo"
    color: Tokens.paper

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 24
        spacing: 14

        Text {
            text: "Tuvo cannot start"
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(16)
            font.weight: Font.DemiBold
            color: Tokens.inkOnPaper
        }
        Text {
            objectName: "startFailureReason"
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.reason
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(12.5)
            color: Tokens.inkSecondary
        }
        Button {
            Layout.alignment: Qt.AlignRight
            text: "Quit"
            focus: true
            Accessible.name: text
            onClicked: root.close()
        }
    }
}
