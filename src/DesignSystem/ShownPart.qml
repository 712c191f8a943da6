import QtQuick

// The part of `item` that `scroller` shows, from `top` to `bottom` in the item's own coordinates. A list
// or grid of rows of one height that is laid out at its full height inside a page that scrolls builds
// only its rows on screen when its display margins are these, negative:
//     displayMarginBeginning: -shown.top; displayMarginEnd: -(height - shown.bottom)
// (rows of varying heights would change that full height while it is laid out: such a list must be the
// page's own view instead).
QtObject {
    required property Item item
    required property Flickable scroller

    // Where the view's top lies in the item; read again as the page scrolls or its content moves.
    readonly property real viewTop: {
        scroller.contentY;
        scroller.contentHeight;
        item.y;
        item.height;
        return scroller.contentItem.mapToItem(item, 0, scroller.contentY).y;
    }
    readonly property real top: Math.max(0, Math.min(item.height, viewTop))
    readonly property real bottom: Math.max(top, Math.min(item.height, viewTop + scroller.height))
}
