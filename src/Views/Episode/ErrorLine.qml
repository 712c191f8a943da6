import QtQuick
import QtQuick.Layouts
import Tuvo

// A failure where its work is shown: the warning sign, the message as written, and a button that runs
// the work again.
RowLayout {
    id: line
    property string message
    property string retryText: qsTr("Retry")
    signal retry()

    spacing: 8
    Icon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        name: "exclamationmark.triangle.fill"
        size: 11
        color: Tokens.dangerPrimary
    }
    Text {
        objectName: "errorText"
        Layout.fillWidth: true
        text: Fmt.bounded(line.message)
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        lineHeight: 1.15
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12)
        color: Tokens.dangerPrimary
        textFormat: Text.PlainText
    }
    GhostSmallButtonStyle {
        objectName: "retryButton"
        symbol: "arrow.clockwise"
        text: line.retryText
        onClicked: line.retry()
    }
}
