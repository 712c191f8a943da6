.pragma library

// Where keyboard focus goes when a page opens: the control it last had on that page, found by its
// accessible name (the page is built anew, so the item itself is gone), or else the page's first
// control in Tab order.

function contains(outer, item) {
    for (let p = item; p; p = p.parent)
        if (p === outer)
            return true;
    return false;
}

function isTextField(item) {
    return item !== null && item.cursorPosition !== undefined && !item.readOnly;
}

// The first item in Tab order within `page` whose accessible name (as `nameOf` reads it) is `name`,
// or simply the first for an empty name.
function find(page, name, nameOf) {
    const first = page.nextItemInFocusChain(true);
    for (let item = first; item && contains(page, item); ) {
        if (name === "" || nameOf(item) === name)
            return item;
        item = item.nextItemInFocusChain(true);
        if (item === first)
            break;
    }
    return null;
}

// Focuses the control named `name` on the page, or its first control; focus stays where it is while
// the user types in a field outside the page (the sidebar's search opens pages as it goes).
function enter(page, focused, name, nameOf) {
    if (!page || isTextField(focused) && !contains(page, focused))
        return;
    const named = name ? find(page, name, nameOf) : null;
    if (named)
        return named.forceActiveFocus(Qt.OtherFocusReason);
    // A page opens at its top: its first control takes the focus without scrolling the page to it
    // (the reason tells the focus follower so), however far below the rows fill in put it.
    const first = find(page, "", nameOf);
    if (first)
        first.forceActiveFocus(Qt.ActiveWindowFocusReason);
}
