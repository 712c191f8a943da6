.pragma library

// Scrolls every view that `item` lies in (a page's scroll view, a list, a drawer, the concept map) just
// far enough to show it whole, with a little room around it, and keeps it above `coverTop` (the dock's
// top in the window) where a view reaches below it. A view scrolls within its content only, and sideways
// only when it may and its content is wider than it.
function reveal(item, coverTop) {
    const room = 16;
    const verticalFlick = 2; // Flickable.VerticalFlick, which lists and pages keep to
    // The new start of a view's visible stretch [start, start + size) that shows [from, from + length)
    // of its content with room around it, within [first, last].
    function shifted(start, size, from, length, first, last) {
        let shift = 0;
        if (from + length + room > start + size)
            shift = from + length + room - start - size;
        if (from - shift < start + room)
            shift = from - start - room;
        return Math.max(first, Math.min(last, start + shift));
    }
    // A control in a row a list has just built has no size until the row's layout runs, after this: the
    // row stands for it (the last tile of a grid reached by End was left below the window).
    const shown = item && item.listRow && item.height <= 0 ? item.listRow : item;
    for (let view = item ? item.parent : null; view; view = view.parent) {
        if (view.contentY === undefined || view.contentItem === undefined || view.flickableDirection === undefined)
            continue;
        const box = shown.mapToItem(view.contentItem, 0, 0, shown.width, shown.height);
        const bottom = Math.min(view.height, coverTop - view.mapToItem(null, 0, 0).y);
        const top = view.originY - view.topMargin;
        view.contentY = shifted(view.contentY, bottom, box.y, box.height, top,
                                Math.max(top, view.originY + view.contentHeight + view.bottomMargin - view.height));
        if (view.flickableDirection !== verticalFlick && view.contentWidth > view.width) {
            const left = view.originX - view.leftMargin;
            view.contentX = shifted(view.contentX, view.width, box.x, box.width, left,
                                    Math.max(left, view.originX + view.contentWidth + view.rightMargin - view.width));
        }
    }
}
