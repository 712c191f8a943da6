import QtQuick
import QtQuick.Layouts
import Tuvo

// A failure shown where its result would have been, instead of an empty or a stale result: the message
// in the danger colour, and Try again, which asks for the work again.
ColumnLayout {
    id: note
    property string message
    // Centred where it takes the place of a list or a panel's content, leading beside other text.
    property int horizontalAlignment: Text.AlignHCenter
    signal retry()

    spacing: 6

    Text {
        objectName: "failureMessage"
        Layout.fillWidth: true
        text: Fmt.bounded(note.message)
        horizontalAlignment: note.horizontalAlignment
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(13)
        color: Tokens.dangerPrimary
        textFormat: Text.PlainText
    }
    TextButtonStyle {
        objectName: "tryAgain"
        Layout.alignment: note.horizontalAlignment === Text.AlignHCenter ? Qt.AlignHCenter : Qt.AlignLeft
        text: qsTr("Try again")
        symbol: "arrow.clockwise"
        onClicked: note.retry()
    }
}
