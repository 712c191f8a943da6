import QtQuick
import QtQuick.Layouts
import Tuvo

// A labelled block of a card: the label upper-cased above its controls (the children), 16 below the
// block. The label is shown as given: the caller decides whether it is translated.
ColumnLayout {
    id: field
    property string label

    Layout.fillWidth: true
    Layout.bottomMargin: 16
    spacing: 6

    EyebrowText {
        text: field.label
    }
}
