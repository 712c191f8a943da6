import QtQuick
import Tuvo

// The 6-point progress bar of the job rows: a track and the accent fill, its width easing to `fraction`.
Item {
    id: bar
    required property color accent
    property real fraction: 0
    implicitHeight: 6
    Accessible.role: Accessible.ProgressBar
    // Read as the figures beside it are shown: whole percents, cut, not rounded.
    Accessible.name: TransferText.percent(fraction) + "%"

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: Qt.rgba(0, 0, 0, 0.07)
    }
    Rectangle {
        objectName: "jobBarFill"
        height: parent.height
        radius: 3
        width: Math.max(0, bar.width * (isFinite(bar.fraction) ? bar.fraction : 0))
        color: Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.85)
        Behavior on width { NumberAnimation { duration: 250; easing.type: Easing.OutQuad } }
    }
}
