pragma ComponentBehavior: Bound
import QtQuick
import Tuvo

// A delegate of a ListView that the user can move to another place of the list: by its drag handle
// (a line marks where it will land, and the list scrolls while the pointer rests near its top or bottom
// edge) or from the keyboard, Alt with the up or down arrow while the row or something in it has focus.
// The item only asks: `moveRequested(from, to)` follows the usual list-move rule (`to` counts places
// before the move, so moving row 0 below row 2 asks for 0 → 3), and the list's model does the move.
Item {
    id: item

    required property int index
    required property ListView view
    // False: the row stays where it is, shows no handle and takes no keyboard move.
    property bool movable: true
    // The first place a row may land (rows above it, such as a head that plays, stay first).
    property int firstPlace: 0
    // The row's content, placed right of the handle.
    default property alias content: body.data
    readonly property bool dragging: handleDrag.active
    // The place the row would land in during a drag (0 to the number of rows), or -1.
    property int dropPlace: -1

    readonly property real edgeZone: 28
    // Kept by rows that do not move too, so that all rows line up.
    readonly property real handleWidth: 22

    signal moveRequested(int from, int to)

    implicitHeight: body.childrenRect.y + body.childrenRect.height
    implicitWidth: body.childrenRect.width + handleWidth
    opacity: dragging ? 0.55 : 1
    z: dragging ? 2 : 0

    // A move is only asked for when it changes the order.
    function requestMove(to) {
        const place = Math.max(to, firstPlace);
        if (place === index || place === index + 1)
            return;
        moveRequested(index, place);
    }

    // The gap under a point of the list's content: before the row it lies in when in that row's upper
    // half, else after it.
    function placeAt(contentY) {
        const count = view.count;
        if (count === 0)
            return firstPlace;
        const row = view.indexAt(view.width / 2, contentY);
        let place;
        if (row < 0) {
            const first = view.itemAtIndex(0);
            place = first && contentY < first.y ? 0 : count;
        } else {
            const under = view.itemAtIndex(row);
            place = contentY < under.y + under.height / 2 ? row : row + 1;
        }
        return Math.max(place, firstPlace);
    }

    function followPointer() {
        // From the scene: the row itself moves under a resting pointer while the list scrolls.
        const at = handleDrag.centroid.scenePosition;
        dropPlace = placeAt(view.contentItem.mapFromItem(null, at.x, at.y).y);
    }

    // At either end the keys are taken all the same, so they never reach the list's own navigation.
    Keys.onPressed: event => {
        if (!movable || !(event.modifiers & Qt.AltModifier))
            return;
        if (event.key === Qt.Key_Up) {
            if (index - 1 >= firstPlace)
                requestMove(index - 1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Down) {
            if (index + 1 < view.count)
                requestMove(index + 2);
            event.accepted = true;
        }
    }

    Item {
        id: handle
        objectName: "reorderHandle"
        visible: item.movable && item.height > 0
        x: 0
        width: item.handleWidth
        height: item.height
        Icon {
            anchors.centerIn: parent
            name: "line.3.horizontal"
            size: 12
            color: handleHover.hovered || item.dragging ? Tokens.inkSecondary : Tokens.inkTertiary
        }
        HoverHandler {
            id: handleHover
            cursorShape: item.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        }
        DragHandler {
            id: handleDrag
            enabled: item.movable
            target: null
            dragThreshold: 0
            onActiveChanged: {
                if (active) {
                    item.followPointer();
                    return;
                }
                const place = item.dropPlace;
                item.dropPlace = -1;
                if (place >= 0)
                    item.requestMove(place);
            }
            onCentroidChanged: if (active) item.followPointer()
        }
    }

    Item {
        id: body
        x: item.handleWidth
        width: item.width - item.handleWidth
        height: item.height
    }

    // The drop line, drawn by the dragged row at the gap it would land in.
    Rectangle {
        objectName: "dropIndicator"
        readonly property Item before: item.dropPlace >= 0 && item.dropPlace < item.view.count
                                       ? item.view.itemAtIndex(item.dropPlace) : null
        readonly property Item last: item.view.count > 0 ? item.view.itemAtIndex(item.view.count - 1) : null
        visible: item.dragging && item.dropPlace >= 0 && item.dropPlace !== item.index
                 && item.dropPlace !== item.index + 1
        x: 0
        width: item.width
        height: 2
        radius: 1
        color: Tokens.brandOrange
        y: (before ? before.y : (last ? last.y + last.height : 0)) - item.y - 1
    }

    // Scrolls the list while a drag rests near one of its edges, and keeps the drop place under the
    // pointer as the rows pass.
    Timer {
        interval: 16
        repeat: true
        running: item.dragging
        onTriggered: {
            const v = item.view;
            const at = handleDrag.centroid.scenePosition;
            const p = v.mapFromItem(null, at.x, at.y);
            let step = 0;
            if (p.y < item.edgeZone)
                step = -Math.ceil((item.edgeZone - p.y) / 4);
            else if (p.y > v.height - item.edgeZone)
                step = Math.ceil((p.y - v.height + item.edgeZone) / 4);
            if (step === 0)
                return;
            const top = v.originY;
            const bottom = Math.max(v.originY + v.contentHeight - v.height, top);
            v.contentY = Math.min(Math.max(v.contentY + step, top), bottom);
            item.followPointer();
        }
    }
}
