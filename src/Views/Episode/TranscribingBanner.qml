import QtQuick
import Tuvo

// The banner of a running transcription: the pulsing dot, the stage headline with the model in use, a
// line on what the stage does, the percentage of the whole job and a thin bar with a travelling sheen.
Item {
    id: banner
    required property TranscribeJob job
    required property color accent

    readonly property real progress: job.progress
    readonly property string percentText: TransferText.percent(progress) + "%"

    implicitHeight: column.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(banner.accent.r, banner.accent.g, banner.accent.b, 0.08)
        border.width: 0.5
        border.color: Qt.rgba(banner.accent.r, banner.accent.g, banner.accent.b, 0.15)
    }

    Column {
        id: column
        x: 14
        y: 12
        width: banner.width - 28
        spacing: 8
        Item {
            width: parent.width
            height: Math.max(texts.implicitHeight, percent.implicitHeight)
            DotPulse {
                id: dot
                anchors.verticalCenter: parent.verticalCenter
                accent: banner.accent
            }
            Column {
                id: texts
                anchors.left: dot.right
                anchors.leftMargin: 10
                anchors.right: percent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                Text {
                    objectName: "bannerHeadline"
                    width: parent.width
                    text: banner.job.headline
                    elide: Text.ElideRight
                    font.family: Tokens.mono
                    font.pointSize: Tokens.pt(11)
                    font.weight: Font.Bold
                    font.letterSpacing: 0.7
                    color: banner.accent
                    textFormat: Text.PlainText
                }
                Text {
                    width: parent.width
                    text: qsTr(banner.job.explanation)
                    elide: Text.ElideRight
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(11)
                    color: Tokens.inkTertiary
                    textFormat: Text.PlainText
                }
            }
            Text {
                id: percent
                objectName: "bannerPercent"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: banner.percentText
                font.family: Tokens.mono
                font.pointSize: Tokens.pt(11)
                font.weight: Font.DemiBold
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
        Item {
            width: parent.width
            height: 3
            Rectangle {
                anchors.fill: parent
                radius: 1.5
                color: Qt.rgba(0, 0, 0, 0.06)
            }
            Rectangle {
                id: fill
                height: 3
                radius: 1.5
                width: Math.max(0, parent.width * (isFinite(banner.progress) ? banner.progress : 0))
                color: banner.accent
                clip: true
                Behavior on width { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
                Rectangle {
                    width: 80
                    height: 3
                    NumberAnimation on x { from: -200; to: 320; duration: 1400; loops: Animation.Infinite }
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 0.5; color: Qt.rgba(1, 1, 1, 0.55) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                }
            }
        }
    }
}
