import QtQuick
import QtQuick.Templates as T

// A popup built the first time it is needed, and kept after: a closed popup builds its whole content with
// the window all the same, and most popups never open. Put it where the popup would stand, with the
// popup as `component`: the popup takes this item's parent as its own. `popup` is null until then.
Item {
    id: lazy
    required property Component component
    property T.Popup popup: null
    readonly property bool popupVisible: popup !== null && popup.visible

    function build(): T.Popup {
        if (!popup)
            popup = component.createObject(lazy.parent);
        return popup;
    }
    function open() {
        build().open();
    }
    function close() {
        if (popup)
            popup.close();
    }
    function toggle() {
        if (popupVisible)
            close();
        else
            open();
    }
}
