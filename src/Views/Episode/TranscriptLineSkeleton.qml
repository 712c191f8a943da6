import QtQuick
import Tuvo

// A placeholder for a line still being decoded: bars where the time and the text will be, with a sheen
// sweeping across them every 1.6 s.
Item {
    id: skeleton
    implicitHeight: 24 + 9 + 6 + 9
    opacity: 0.85
    property real phase: 0
    // The width of the time column of the rows it stands for.
    property real timeWidth: 110
    NumberAnimation on phase { from: 0; to: 1; duration: 1600; loops: Animation.Infinite }

    component Bar: Rectangle {
        id: bar
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.06)
        clip: true
        Rectangle {
            width: bar.width
            height: bar.height
            x: 2 * bar.width * skeleton.phase - bar.width
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.6) }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }

    Column {
        x: 8
        y: 12
        spacing: 6
        Bar { width: 44; height: 9 }
        Bar { width: 60; height: 9 }
    }
    Column {
        id: texts
        x: 8 + skeleton.timeWidth + 18
        y: 12
        width: skeleton.width - x - 8
        spacing: 7
        Bar { width: texts.width; height: 11 }
        Bar { width: texts.width * 0.72; height: 11 }
    }
}
