import QtQuick
import QtQuick.Controls
import Tuvo

// One rounded input of the browse page's search panel: a symbol and a plain field. Return runs
// `accepted` whatever else is running.
Rectangle {
    id: box
    property string symbol
    property alias placeholder: field.placeholderText
    property alias text: field.text
    signal accepted()
    signal edited()

    implicitHeight: field.implicitHeight + 12
    radius: 8
    color: Qt.rgba(0, 0, 0, 0.04)
    border.width: 1
    border.color: field.activeFocus ? Qt.rgba(0, 0, 0, 0.18) : Qt.rgba(0, 0, 0, 0.05)

    Icon {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        name: box.symbol
        size: 11
        color: Tokens.inkTertiary
    }
    TextField {
        id: field
        objectName: "input"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        background: null
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12.5)
        color: Tokens.inkPrimary
        placeholderTextColor: Tokens.inkTertiary
        selectByMouse: true
        Accessible.name: box.placeholder
        onAccepted: box.accepted()
        onTextEdited: box.edited()
    }
}
