pragma ComponentBehavior: Bound
import QtQuick
import Tuvo

// A banner over the top of the window while the library file cannot be written: it is damaged or read-only
// (the store decides; this shows).
Rectangle {
    id: root
    required property string message

    visible: message !== ""
    implicitHeight: noticeText.implicitHeight + 20
    radius: 10
    color: Tokens.dangerPrimary
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Text {
        id: noticeText
        objectName: "storeDamageText"
        anchors.fill: parent
        anchors.margins: 10
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12.5)
        font.weight: Font.Medium
        color: "white"
    }
}
