.pragma library

// Scrolls every view that `item` lies in (a page's scroll view, a list, a drawer) just far enough to show
// it whole, with a little room around it, and keeps it above `coverTop` (the dock's top in the window)
// where a view reaches below it. A view scrolls within its content only.
function reveal(item, coverTop) {
    const room = 16;
    for (let view = item ? item.parent : null; view; view = view.parent) {
        if (view.contentY === undefined || view.contentItem === undefined || view.flickableDirection === undefined)
            continue;
        const box = item.mapToItem(view, 0, 0, item.width, item.height);
        const bottom = Math.min(view.height, coverTop - view.mapToItem(null, 0, 0).y);
        let shift = 0;
        if (box.y + box.height + room > bottom)
            shift = box.y + box.height + room - bottom;
        if (box.y - shift < room)
            shift = box.y - room;
        const top = view.originY - view.topMargin;
        const end = Math.max(top, view.originY + view.contentHeight + view.bottomMargin - view.height);
        view.contentY = Math.max(top, Math.min(end, view.contentY + shift));
    }
}
