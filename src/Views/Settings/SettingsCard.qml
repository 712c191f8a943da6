import QtQuick
import QtQuick.Layouts
import Tuvo

// The container of every settings card: its content as one column padded 28 on each side, on the
// panel glass, with 22 below the card.
Item {
    id: card
    default property alias content: column.data

    Layout.fillWidth: true
    Layout.bottomMargin: 22
    implicitHeight: column.implicitHeight + 56

    GlassBackground {
        overBackdrop: true
        anchors.fill: parent
        variant: "panel"
    }
    ColumnLayout {
        id: column
        x: 28
        y: 28
        width: card.width - 56
        spacing: 0
    }
}
