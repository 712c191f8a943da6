import QtQuick
import Tuvo

// What the text-labelled button styles share: a symbol beside the text, a size that follows the label
// and its padding, the sans face, and the dimmed look of a disabled button.
Clickable {
    property string symbol

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    font.family: Tokens.sans
    opacity: enabled ? 1 : 0.45
}
