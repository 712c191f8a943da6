import QtQuick
import Tuvo

// The running dot of a transcription: the accent colour, breathing between 0.85 and 1.1 of its size.
Rectangle {
    id: dot
    required property color accent
    implicitWidth: 8
    implicitHeight: 8
    radius: 4
    color: accent
    scale: 0.85
    SequentialAnimation on scale {
        loops: Animation.Infinite
        NumberAnimation { from: 0.85; to: 1.1; duration: 1000; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 1.1; to: 0.85; duration: 1000; easing.type: Easing.InOutQuad }
    }
}
