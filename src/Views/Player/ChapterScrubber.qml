pragma ComponentBehavior: Bound
import QtQuick
import Tuvo

// The dock's seek bar: the played part of a thin track, a dot at each chapter start and the knob. A click
// or the end of a drag commits a time (snapping to a chapter start near the pointer); while dragging only
// the knob follows the pointer. Hovering shows the time under the pointer with the chapter playing there,
// or the quote of a highlight saved near it. From the keyboard the arrows step 5 s.
Item {
    id: scrubber
    required property double currentTime
    required property double duration
    // Chapter values ({t, title}) by start, as ChapterParser gives them.
    required property var chapters
    // The episode's highlights, in any order.
    required property var highlights
    property color accent: Tokens.brandOrange

    // The chosen time, for the player to seek to exactly.
    signal commit(double seconds)

    readonly property real trackIdle: 6
    readonly property real trackHover: 10
    readonly property real centerY: (trackHover + 4) / 2
    property real trackHeight: hovering ? trackHover : trackIdle
    readonly property bool hovering: hover.hovered
    // The knob's place as a fraction of the track while a drag is under way, else -1.
    property real dragRatio: -1
    // Read again when the length changes under a time that stands still (a new episode, paused).
    readonly property real ratio: dragRatio >= 0 ? dragRatio : (rules.duration > 0 ? rules.progress(currentTime) : 0)
    readonly property int playedDots: rules.playedDots(ratio * width)
    readonly property alias rules: rules

    implicitHeight: trackHover + 4
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Playback position")
    Accessible.description: Fmt.time(currentTime)
    // What the slider's value reads as over accessibility: the position in seconds.
    readonly property real value: currentTime
    readonly property real from: 0
    readonly property real to: duration
    Keys.onLeftPressed: commit(Math.max(currentTime - 5, 0))
    Keys.onRightPressed: commit(currentTime + 5)

    ChapterScrubberModel {
        id: rules
        duration: scrubber.duration
        chapters: scrubber.chapters
        highlights: scrubber.highlights
        width: scrubber.width
        hoverRatio: rules.ratioAt(hover.point.position.x)
    }

    Behavior on trackHeight { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }

    Rectangle {
        objectName: "track"
        width: scrubber.width
        height: scrubber.trackHeight
        y: scrubber.centerY - height / 2
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    Rectangle {
        objectName: "played"
        width: Math.max(scrubber.ratio * scrubber.width, 0)
        height: scrubber.trackHeight
        y: scrubber.centerY - height / 2
        radius: height / 2
        color: Tokens.inkPrimary
    }
    Repeater {
        model: rules.dots
        Rectangle {
            required property double modelData
            required property int index
            readonly property real diameter: Math.min(scrubber.trackHeight - 2, 4)
            x: modelData - diameter / 2
            y: scrubber.centerY - diameter / 2
            width: diameter
            height: diameter
            radius: diameter / 2
            color: index < scrubber.playedDots ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(0, 0, 0, 0.3)
        }
    }
    Item {
        objectName: "knob"
        x: rules.knobX(scrubber.ratio) - 6
        y: scrubber.centerY - 6
        width: 12
        height: 12
        SoftShadow { shapeRadius: 6; shadowRadius: 2; offsetY: 1; shadowOpacity: 0.15 }
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: "white"
        }
    }
    Rectangle {
        visible: scrubber.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: Qt.rgba(scrubber.accent.r, scrubber.accent.g, scrubber.accent.b, 0.7)
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    // A press starts a drag at once; the time is committed when the button comes up, so a click is one
    // seek and a drag is one seek at its end.
    MouseArea {
        id: pointer
        anchors.fill: parent
        onPressed: mouse => scrubber.dragRatio = rules.ratioAt(mouse.x)
        onPositionChanged: mouse => {
            if (pressed)
                scrubber.dragRatio = rules.ratioAt(mouse.x);
        }
        onReleased: mouse => {
            scrubber.dragRatio = -1;
            scrubber.commit(rules.commitTime(mouse.x));
        }
        onCanceled: scrubber.dragRatio = -1
    }

    HoverTooltip {
        objectName: "hoverTooltip"
        visible: scrubber.hovering
        info: rules.hover
        accent: scrubber.accent
        x: rules.tooltipCenter(rules.hoverRatio, scrubber.width, width) - width / 2
        y: -20 - height / 2
    }
}
