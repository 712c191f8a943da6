import QtQuick
import Tuvo

// The stand-in for a destination whose page is not built yet: only its title.
Item {
    property ViewEnvironment env
    property string title

    Text {
        objectName: "pageTitle"
        x: 28
        y: 30
        text: parent.title
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(30)
        font.weight: Font.DemiBold
        color: Tokens.inkPrimary
        textFormat: Text.PlainText
    }
}
