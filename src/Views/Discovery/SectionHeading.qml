import QtQuick
import QtQuick.Layouts
import Tuvo

// A section's eyebrow above its serif title, with an optional action at the trailing edge; both texts
// are shown as given.
RowLayout {
    id: heading
    property string eyebrow
    property string title
    default property alias action: trailing.data

    spacing: 12
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        EyebrowText {
            text: heading.eyebrow
        }
        Text {
            Layout.fillWidth: true
            text: heading.title
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(30)
            font.weight: Font.Medium
            color: Tokens.inkPrimary
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
    Item {
        id: trailing
        Layout.alignment: Qt.AlignBottom
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
