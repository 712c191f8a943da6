import QtQuick

// Places its children at their implicit sizes from left to right and starts a new row when a child would
// reach past the width; the first child of a row always stays in it, even when it is wider. `spacing`
// separates neighbours in a row and one row from the next; a row is as tall as its tallest child and
// each child sits at the top of it. Without a width set from outside the layout is one row, and its
// implicit width keeps one trailing `spacing` after the widest row's last child.
Item {
    id: flow
    property real spacing: 8

    implicitWidth: arrange(Infinity, false).width
    implicitHeight: arrange(width, false).height

    // {width, height} of the arrangement in `maxWidth`; moves the children there when `place` is set.
    // Reading the children's sizes, visibility and `spacing` makes a binding that calls this follow them.
    function arrange(maxWidth, place) {
        let x = 0, y = 0, rowHeight = 0, maxX = 0;
        for (let i = 0; i < children.length; ++i) {
            const child = children[i];
            // A Repeater that makes the chips is one of the children too, but takes no place.
            if (!child.visible || child instanceof Repeater)
                continue;
            const w = child.implicitWidth, h = child.implicitHeight;
            if (x > 0 && maxWidth < x + w) {
                y += rowHeight + spacing;
                x = 0;
                rowHeight = 0;
            }
            if (place) {
                child.x = x;
                child.y = y;
                child.width = w;
                child.height = h;
            }
            x += w + spacing;
            rowHeight = Math.max(rowHeight, h);
            maxX = Math.max(maxX, x);
        }
        return { width: maxX, height: y + rowHeight };
    }

    // Placement follows the width the layout was given, not its implicit one.
    readonly property var placed: arrange(width, true)
}
