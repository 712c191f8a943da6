import QtQuick
import QtQuick.Layouts
import Tuvo

// The top of the Library page above every tab's content: eyebrow, title and the tab pills. Items given
// to it follow the pills.
ListHeading {
    id: heading
    required property var tabs
    required property int tab
    signal picked(int value)
    Item { implicitHeight: 8 }
    EyebrowText {
        Layout.bottomMargin: 10
        text: qsTr("Your collection")
    }
    Text {
        Layout.bottomMargin: 24
        text: qsTr("Library")
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(48)
        font.weight: Font.Medium
        color: Tokens.inkPrimary
        textFormat: Text.PlainText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    PillBar {
        objectName: "libraryTabs"
        Layout.bottomMargin: 24
        items: heading.tabs
        selection: heading.tab
        onPicked: value => heading.picked(value)
    }
}
