pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Tuvo

// The concept map: every concept on a ring around its cluster's centre, joined to its nearest
// neighbour, with its name beside it. The canvas is the view's size times the spread and scrolls both
// ways; the zoom buttons, a pinch or Ctrl with the wheel spread it out or pull it together. A click on a
// concept selects it (again: clears it); a click on empty canvas changes nothing. From the keyboard the
// concepts are one Tab stop: the arrow keys walk them, Return or Enter selects (the space bar stays the
// player's), + and - zoom, 0 resets. To screen readers each concept is a button named by it.
FocusScope {
    id: galaxy
    required property RecordListModel concepts
    property string selected: ""
    // Written and read only here: the concept under the pointer.
    property string hovered: ""
    // The concept the keyboard is on, as a row of the map.
    property int currentIndex: 0
    // The keys walk the concepts in the map's order.
    readonly property var order: Array.from({ length: marks.count }, (_, row) => row)
    readonly property alias map: map
    readonly property alias canvas: flick
    signal picked(string name)

    implicitHeight: map.viewHeight
    Accessible.role: Accessible.List
    Accessible.name: "Concept map"

    GalaxyModel {
        id: map
        concepts: galaxy.concepts
        viewWidth: galaxy.width
        onModelReset: galaxy.currentIndex = 0
    }

    function withAlpha(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha);
    }
    function hover(x, y) {
        const name = map.hitTest(x, y);
        if (name !== hovered)
            hovered = name;
    }
    // A click makes its concept the keyboard's too.
    function click(x, y) {
        const name = map.hitTest(x, y);
        if (name === "")
            return;
        currentIndex = map.rowOf(name);
        markAt(currentIndex).focusByPointer();
        picked(name);
    }
    function markAt(row) {
        return marks.itemAt(row);
    }

    Keys.onPressed: event => {
        switch (event.key) {
        case Qt.Key_Plus:
        case Qt.Key_Equal:
            map.zoomIn();
            break;
        case Qt.Key_Minus:
            map.zoomOut();
            break;
        case Qt.Key_0:
            map.resetSpread();
            break;
        default:
            return;
        }
        event.accepted = true;
    }

    Flickable {
        id: flick
        objectName: "galaxyCanvas"
        anchors.fill: parent
        clip: true
        contentWidth: map.canvasWidth
        contentHeight: map.canvasHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: !pinch.active

        // The map itself is one picture, drawn again only when the layout changes: panning then moves a
        // single texture, which keeps every frame cheap on a software renderer too.
        Item {
            id: canvas
            width: map.canvasWidth
            height: map.canvasHeight
            layer.enabled: true

            Repeater {
                model: map.halos
                Shape {
                    id: halo
                    required property var modelData
                    x: modelData.x - 170
                    y: modelData.y - 170
                    width: 340
                    height: 340
                    ShapePath {
                        strokeWidth: -1
                        fillGradient: RadialGradient {
                            centerX: 170
                            centerY: 170
                            centerRadius: 170
                            focalX: 170
                            focalY: 170
                            GradientStop { position: 0; color: galaxy.withAlpha(halo.modelData.color, 0.18) }
                            GradientStop { position: 0.5; color: galaxy.withAlpha(halo.modelData.color, 0.04) }
                            GradientStop { position: 1; color: "transparent" }
                        }
                        PathAngleArc {
                            centerX: 170
                            centerY: 170
                            radiusX: 170
                            radiusY: 170
                            sweepAngle: 360
                        }
                    }
                }
            }

            Repeater {
                model: map.edges
                Shape {
                    id: edges
                    required property var modelData
                    anchors.fill: parent
                    ShapePath {
                        fillColor: "transparent"
                        strokeWidth: 1
                        strokeColor: galaxy.withAlpha(edges.modelData.color, 0.16)
                        PathMultiline { paths: edges.modelData.paths }
                    }
                }
            }

            // Node and label together, node by node, so a later node may cover an earlier label.
            Repeater {
                model: map
                GalaxyNode {}
            }
        }

        // The selected and hovered concepts drawn again over the picture, so that neither the pointer nor
        // the selection makes the picture render anew.
        Item {
            id: emphasis
            width: map.canvasWidth
            height: map.canvasHeight
            Repeater {
                model: map
                GalaxyNode {
                    selected: galaxy.selected === name
                    emphasised: selected || galaxy.hovered === name
                    visible: emphasised
                    labelOpacity: 1
                }
            }

            // One layer takes the pointer for the whole canvas.
            HoverHandler {
                id: pointer
                onPointChanged: {
                    if (hovered)
                        galaxy.hover(point.position.x, point.position.y);
                }
                onHoveredChanged: {
                    if (!hovered)
                        galaxy.hovered = "";
                }
            }
            TapHandler {
                onTapped: eventPoint => galaxy.click(eventPoint.position.x, eventPoint.position.y)
            }
        }

        // Every concept's node, for the keyboard and screen readers.
        Repeater {
            id: marks
            model: map
            ConceptMark {
                required property string name
                required property string cluster
                required property real nodeX
                required property real nodeY
                required property real size
                group: galaxy
                x: nodeX - width / 2
                y: nodeY - height / 2
                width: (size + 4) * 2
                height: width
                text: Fmt.label(name)
                Accessible.description: cluster
                onActivated: galaxy.picked(name)
            }
        }

        PinchHandler {
            id: pinch
            // The magnification of the pinch under way, kept for its end.
            property real magnification: 1
            target: null
            onActiveScaleChanged: {
                if (!active)
                    return;
                magnification = activeScale;
                map.pinch(magnification);
            }
            onActiveChanged: {
                if (active)
                    magnification = 1;
                else
                    map.endPinch(magnification);
            }
        }
        WheelHandler {
            acceptedModifiers: Qt.ControlModifier
            target: null
            onWheel: event => map.endPinch(Math.pow(1.0015, event.angleDelta.y))
        }
    }

    // The zoom buttons stay in the corner while the canvas scrolls.
    Item {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 10
        anchors.rightMargin: 14
        width: zoomRow.implicitWidth + 8
        height: zoomRow.implicitHeight + 6

        GlassBackground {
            variant: "chip"
            anchors.fill: parent
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.28)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.5)
        }
        Row {
            id: zoomRow
            anchors.centerIn: parent
            spacing: 2
            Clickable {
                objectName: "zoomOut"
                width: 24
                height: 24
                focusRadius: 12
                enabled: map.canZoomOut
                opacity: enabled ? 1 : 0.4
                Accessible.name: "Zoom out"
                contentItem: Icon { name: "minus"; size: 10; font.weight: Font.DemiBold; color: Tokens.inkSecondary }
                onClicked: map.zoomOut()
            }
            Clickable {
                objectName: "resetSpread"
                width: 36
                height: 24
                focusRadius: 12
                text: map.percent + "%"
                Accessible.description: "Reset spread"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: "Reset spread"
                contentItem: Text {
                    text: map.percent + "%"
                    font.family: Tokens.mono
                    font.pointSize: Tokens.pt(10)
                    font.weight: Font.Medium
                    color: Tokens.inkTertiary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                }
                onClicked: map.resetSpread()
            }
            Clickable {
                objectName: "zoomIn"
                width: 24
                height: 24
                focusRadius: 12
                enabled: map.canZoomIn
                opacity: enabled ? 1 : 0.4
                Accessible.name: "Zoom in"
                contentItem: Icon { name: "plus"; size: 10; font.weight: Font.DemiBold; color: Tokens.inkSecondary }
                onClicked: map.zoomIn()
            }
        }
    }
}
