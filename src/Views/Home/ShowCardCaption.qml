import QtQuick
import QtQuick.Layouts
import Tuvo

// The texts of a Library show card under its cover: the title on two reserved lines, the host on one (a blank for none), and
// the start of the newest episode's title when there is one. A grid sizes its rows by one of these.
ColumnLayout {
    id: caption
    property string title
    property string host
    property bool hasNewest
    property string newest

    spacing: 0
    Text {
        id: titleText
        objectName: "showTitle"
        Layout.fillWidth: true
        Layout.topMargin: 12
        // Two lines always, so the cards of a row line up.
        Layout.preferredHeight: fontMetrics.lineSpacing * 2
        verticalAlignment: Text.AlignTop
        text: caption.title
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(16)
        font.weight: Font.Medium
        color: Tokens.inkPrimary
        textFormat: Text.PlainText
        FontMetrics {
            id: fontMetrics
            font: titleText.font
        }
    }
    Text {
        objectName: "showHost"
        Layout.fillWidth: true
        Layout.topMargin: 3
        text: caption.host !== "" ? caption.host : " "
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12.5)
        color: Tokens.inkTertiary
        textFormat: Text.PlainText
    }
    MetaMono {
        objectName: "newestEpisode"
        visible: caption.hasNewest
        Layout.fillWidth: true
        Layout.topMargin: 6
        text: "↓ " + caption.newest
        elide: Text.ElideRight
    }
}
