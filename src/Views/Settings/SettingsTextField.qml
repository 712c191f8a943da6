import QtQuick
import Tuvo

// A single-line text field of the settings cards, on the field background. Screen readers hear it by
// `Accessible.name`, its placeholder unless the caller names it. A bare TextInput rather than a Quick
// Controls field: on Qt 6.4 the latter loses its accessible name while it masks a key.
TextInput {
    id: field
    property string placeholderText
    property color placeholderTextColor: Tokens.inkTertiary

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    verticalAlignment: TextInput.AlignVCenter
    activeFocusOnTab: true
    clip: true
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(13.5)
    color: Tokens.inkPrimary
    selectionColor: Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.3)
    selectedTextColor: Tokens.inkPrimary
    selectByMouse: true
    Accessible.name: placeholderText
    Accessible.description: placeholderText

    FieldBackground {
        z: -1
        anchors.fill: parent
        focused: field.activeFocus
    }

    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.length === 0 && field.preeditText === ""
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
