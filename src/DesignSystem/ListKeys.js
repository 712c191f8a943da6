.pragma library

// The keys that move the current row of a list or grid view: the arrows (up and down in a list, all
// four in a grid), Page Up and Page Down by a screenful of rows, Home and End to the first and last
// row. The new current row takes the keyboard focus, so it is outlined and screen readers follow it.
// Keys with a modifier are left to others (Alt with an arrow moves a queue row).
function press(view, event, windowHeight) {
    if (!view || view.count === 0 || event.modifiers !== Qt.NoModifier)
        return;
    const grid = view.cellHeight !== undefined;
    const last = view.count - 1;
    const rowHeight = grid ? view.cellHeight : Math.max(1, view.currentItem ? view.currentItem.height : 1);
    const perRow = grid ? Math.max(1, Math.floor(view.width / view.cellWidth)) : 1;
    const screenful = perRow * Math.max(1, Math.floor(Math.min(view.height, windowHeight) / rowHeight) - 1);
    const steps = {
        [Qt.Key_Up]: -perRow,
        [Qt.Key_Down]: perRow,
        [Qt.Key_PageUp]: -screenful,
        [Qt.Key_PageDown]: screenful,
        [Qt.Key_Home]: -view.count,
        [Qt.Key_End]: view.count
    };
    if (grid) {
        steps[Qt.Key_Left] = -1;
        steps[Qt.Key_Right] = 1;
    }
    const step = steps[event.key];
    if (step === undefined)
        return;
    event.accepted = true;
    const next = Math.max(0, Math.min(last, Math.max(0, view.currentIndex) + step));
    view.currentIndex = next;
    // A row the view had to build took the focus as it became current, before the view placed it, where
    // rows not built yet were only estimated: the view shows it where it really stands, and the row takes
    // the focus again from there, so that every view it lies in scrolls it into sight (above the dock too).
    const contain = 4; // ListView.Contain and GridView.Contain
    view.positionViewAtIndex(next, contain);
    // The row itself, or the first control in it.
    const row = view.currentItem;
    const target = row && (row.activeFocusOnTab ? row : row.nextItemInFocusChain(true));
    for (let p = target; p; p = p.parent) {
        if (p !== row)
            continue;
        if (target.activeFocus)
            target.focus = false;
        return target.forceActiveFocus(Qt.TabFocusReason);
    }
}

// A view with rows and no current row gets its first row as the current one.
function ensureCurrent(view) {
    if (view && view.currentIndex < 0 && view.count > 0)
        view.currentIndex = 0;
}
