import QtQuick
import Tuvo

// The transcript line being spoken, right-aligned in the dock: its speaker, when the line has one, above
// the line in quotation marks, cut off at the end when it does not fit. Between two lines the last one
// that started stays; before the first nothing shows.
Item {
    id: marquee
    required property Episode episode
    required property double time
    readonly property alias lookup: lookup

    implicitHeight: column.implicitHeight
    implicitWidth: column.implicitWidth

    ActiveLineLookup {
        id: lookup
        episode: marquee.episode
        time: marquee.time
    }

    Column {
        id: column
        visible: lookup.active
        width: marquee.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "speakerLabel"
            visible: lookup.hasSpeaker
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: Fmt.label(lookup.speaker) + " · live"
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(10)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
            elide: Text.ElideLeft
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            objectName: "spokenLine"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: "\"" + Fmt.bounded(lookup.text) + "\""
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(12.5)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkSecondary
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
}
