import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Tuvo

// A small capsule with a progress ring and a short label, for a download or transcription under way.
// The label is shown as given (callers translate it) and is also the capsule's tooltip. The arc never
// shows less than 3 % of the circle, so a job that has just started still reads as one.
Item {
    id: indicator
    enum Tone { Accent, Neutral }

    property real progress: 0
    property string label
    property int tone: JobRingIndicator.Accent
    property color accent: Tokens.brandOrange
    readonly property real shownFraction: Math.max(Math.min(progress, 1), 0.03)

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 6
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label

    readonly property bool hovered: hover.hovered

    ToolTip.visible: hovered && label !== ""
    ToolTip.text: label
    ToolTip.delay: 600
    HoverHandler { id: hover }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.05)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Item {
            id: ring
            objectName: "ring"
            // The fraction drawn; it follows a new progress over 0.3 s.
            property real drawn: indicator.shownFraction
            Behavior on drawn { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

            anchors.verticalCenter: parent.verticalCenter
            width: 13
            height: 13

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Qt.rgba(0, 0, 0, 0.1)
            }
            Shape {
                anchors.fill: parent
                // Smooth edges without a multisampled window.
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeColor: indicator.tone === JobRingIndicator.Neutral ? Tokens.inkSecondary : indicator.accent
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 6.5
                        centerY: 6.5
                        radiusX: 5.5
                        radiusY: 5.5
                        // From twelve o'clock, clockwise.
                        startAngle: -90
                        sweepAngle: 360 * ring.drawn
                    }
                }
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: indicator.label
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(10)
            font.weight: Font.DemiBold
            font.letterSpacing: 0.4
            color: Tokens.inkSecondary
            textFormat: Text.PlainText
        }
    }
}
