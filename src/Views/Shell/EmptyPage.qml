import QtQuick
import Tuvo

// The stand-in for a destination whose page is not built yet: only its title.
Item {
    id: page
    required property ViewEnvironment env
    // The title in English, as the page list names it.
    required property string sourceTitle
    readonly property string title: qsTr(sourceTitle)

    Text {
        objectName: "pageTitle"
        x: 28
        y: 30
        text: page.title
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(30)
        font.weight: Font.DemiBold
        color: Tokens.inkPrimary
        textFormat: Text.PlainText
    }
}
