import QtQuick
import QtQuick.Layouts
import Tuvo

// A label (already translated, shown upper-cased) with a switch at the far end.
RowLayout {
    id: row
    property string label
    property bool checked
    signal toggled(bool checked)

    Layout.fillWidth: true
    spacing: 8

    EyebrowText {
        Layout.fillWidth: true
        text: row.label
    }
    SettingsSwitch {
        checked: row.checked
        Accessible.name: row.label
        onToggled: row.toggled(checked)
    }
}
