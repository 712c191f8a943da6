import QtQuick
import QtQuick.Controls
import Tuvo

// One transcript line: its time (and speaker) in a column of its own, the text beside it; the line being
// spoken is marked in the accent. A click plays from the line; the context menu (right click, the menu
// key or Shift+F10) saves it as a highlight.
Clickable {
    id: row
    listRow: row
    required property color accent
    required property real time
    required property string speaker
    required property string lineText
    required property bool isActive
    // The time column; a narrow list gives the text more room.
    property real timeWidth: 110
    signal saveHighlight()

    text: Fmt.time(time) + " " + lineText
    implicitHeight: content.implicitHeight + 20
    focusRadius: 6
    // Opens the context menu below the line, as the keyboard opens it.
    function openMenu() {
        menu.popup(row, 0, row.height);
    }
    Keys.onMenuPressed: openMenu()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            openMenu();
            event.accepted = true;
        }
    }

    background: Rectangle {
        radius: 6
        color: row.isActive ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.06) : "transparent"
    }
    contentItem: Item {
        implicitHeight: content.implicitHeight
        Row {
            id: content
            y: 10
            width: parent.width
            spacing: 18
            Item {
                width: 8 + row.timeWidth
                height: Math.max(timeColumn.implicitHeight, lineTextItem.implicitHeight)
                Rectangle {
                    objectName: "activeBar"
                    x: 8
                    width: 2
                    height: timeColumn.implicitHeight
                    color: row.isActive ? row.accent : "transparent"
                }
                Column {
                    id: timeColumn
                    x: 8
                    width: row.timeWidth
                    spacing: 2
                    Text {
                        leftPadding: 8
                        text: Fmt.time(row.time)
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10.5)
                        font.weight: Font.Medium
                        color: Tokens.inkTertiary
                        textFormat: Text.PlainText
                    }
                    Text {
                        visible: row.speaker !== ""
                        leftPadding: 8
                        width: parent.width
                        elide: Text.ElideRight
                        text: Fmt.label(row.speaker)
                        font.family: Tokens.sans
                        font.pointSize: Tokens.pt(11.5)
                        font.weight: Font.DemiBold
                        color: Tokens.inkPrimary
                        textFormat: Text.PlainText
                    }
                }
            }
            Text {
                id: lineTextItem
                width: content.width - 8 - row.timeWidth - 18 - 8
                text: Fmt.bounded(row.lineText)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                lineHeight: 1.15
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(16)
                font.weight: Font.Medium
                color: row.isActive ? Tokens.inkPrimary : Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    Menu {
        id: menu
        objectName: "rowMenu"
        SymbolMenuItem {
            text: qsTr("Save highlight")
            symbol: "bookmark"
            onTriggered: row.saveHighlight()
        }
    }
}
