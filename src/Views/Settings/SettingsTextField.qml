import QtQuick
import QtQuick.Templates as T
import Tuvo

// A single-line text field of the settings cards, on the field background. Screen readers hear it by
// `Accessible.name`, its placeholder unless the caller names it.
T.TextField {
    id: field

    implicitWidth: Math.max(200, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    verticalAlignment: TextInput.AlignVCenter
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(13.5)
    color: Tokens.inkPrimary
    placeholderTextColor: Tokens.inkTertiary
    selectionColor: Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.3)
    selectedTextColor: Tokens.inkPrimary
    selectByMouse: true
    Accessible.name: placeholderText

    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.availableWidth
        height: field.availableHeight
        visible: field.length === 0 && field.preeditText === ""
        text: field.placeholderText
        font: field.font
        color: field.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    background: FieldBackground {
        focused: field.activeFocus
    }
}
