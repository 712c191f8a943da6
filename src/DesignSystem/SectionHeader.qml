import QtQuick
import QtQuick.Layouts
import Tuvo

// The heading of a page section: a small eyebrow line over a large serif title, and optionally a control
// at the trailing end (its children), bottom-aligned with the title. Texts are shown as given.
RowLayout {
    id: header
    property string eyebrow
    property string title
    default property alias action: trailing.data

    // Room between an elided title and its control.
    spacing: 16

    Column {
        Layout.alignment: Qt.AlignBottom
        Layout.fillWidth: true
        spacing: 6
        EyebrowText {
            text: header.eyebrow
        }
        Text {
            width: parent.width
            text: header.title
            elide: Text.ElideRight
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(30)
            font.weight: Font.Medium
            color: Tokens.inkPrimary
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }
    Item {
        id: trailing
        Layout.alignment: Qt.AlignBottom
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
