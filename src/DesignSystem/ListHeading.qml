import QtQuick
import QtQuick.Layouts

// What a page shows above the rows of its list view (title, tabs, notes), laid in the list's content:
// the views' own header components cannot be used in a bound scope. Place it with `y`, above the rows.
ColumnLayout {
    required property Flickable list

    parent: list.contentItem
    spacing: 0
    // Not drawn once scrolled out above the view. Far down a long list it lies a million points and more
    // from the rows, past where the renderer merges geometry, and every batch it shared with rows would
    // then be drawn node by node. Transparent and not hidden, it keeps its place in the focus chain.
    opacity: y + height > list.contentY ? 1 : 0
}
