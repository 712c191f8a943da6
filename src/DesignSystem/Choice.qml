import QtQuick
import QtQuick.Templates as T
import Tuvo

// One choice among several (a segment, a tab, a chip, a model, a swatch): a radio button to screen
// readers, checked while `chosen`. Like a Clickable it takes Tab, acts on Return, Enter and the Press
// action, and is outlined while it has keyboard focus. A click only reports `clicked`: the owner makes
// the choice, and `checked` follows `chosen` again right after the control's own toggle.
T.RadioButton {
    id: control
    property bool chosen: false
    property real focusRadius: 6

    autoExclusive: false
    checked: chosen
    onToggled: checked = Qt.binding(() => chosen)
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.onPressAction: if (enabled) clicked()
    Accessible.onToggleAction: if (enabled) clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    FocusRing {
        control: control
        shapeRadius: control.focusRadius
    }
}
