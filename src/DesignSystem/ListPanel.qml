import QtQuick
import Tuvo

// The glass panel behind the rows of a list view, padded `padding` around them: put it inside the list
// view, whose margins leave that room. It is only as tall as what shows of it, since a long list is far
// taller than any texture. It is not `still`: while a jump lays out new rows its height changes within
// the frame, and a panel kept in a texture would be drawn into it and then from it on every such frame.
// It lies on the backdrop, so only its rim is shaded.
GlassBackground {
    required property ListView list
    property real padding: 6

    // The rows lie from the list's origin on, which moves while rows of other heights are laid out.
    readonly property real panelBottom: list.originY + list.contentHeight + padding
    readonly property real shownTop: Math.max(list.originY - padding, list.contentY - 40)
    readonly property real shownBottom: Math.min(panelBottom, list.contentY + list.height + 40)

    overBackdrop: true
    visible: list.count > 0
    z: -1
    y: shownTop
    height: Math.max(0, shownBottom - shownTop)
}
