import QtQuick
import QtQuick.Layouts
import Tuvo

// One item of a previewed feed: its title and date, and its length.
Item {
    id: row
    required property parsedEpisode episode

    implicitHeight: layout.implicitHeight + 20
    RowLayout {
        id: layout
        x: 14
        y: 10
        width: parent.width - 28
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: Fmt.label(row.episode.title)
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(15)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                Layout.fillWidth: true
                text: Fmt.date(row.episode.pubDate)
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(12.5)
                color: Tokens.inkSecondary
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        MetaMono {
            text: Fmt.dur(row.episode.duration)
        }
    }
}
