import QtQuick
import QtQuick.Layouts
import Tuvo

// The connection test's button and its outcome: the round trip and the start of the reply, or the
// error's message.
RowLayout {
    id: row
    required property SettingsDraft draft
    readonly property bool running: draft.testStatus === SettingsDraft.TestStatus.Running

    Layout.fillWidth: true
    spacing: 10

    GhostButtonStyle {
        objectName: "testConnectionButton"
        Layout.alignment: Qt.AlignTop
        enabled: !row.running
        text: row.running ? qsTr("Testing…") : qsTr("Test connection")
        symbol: "bolt.horizontal"
        onClicked: row.draft.testConnection()
        contentItem: Row {
            spacing: 6
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                Icon {
                    anchors.centerIn: parent
                    visible: !row.running
                    name: "bolt.horizontal"
                    size: 11
                    color: Tokens.inkPrimary
                }
                Spinner {
                    anchors.centerIn: parent
                    visible: row.running
                    size: 11
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: row.running ? qsTr("Testing…") : qsTr("Test connection")
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(13)
                font.weight: Font.DemiBold
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
        }
    }

    RowLayout {
        objectName: "testSuccess"
        visible: row.draft.testStatus === SettingsDraft.TestStatus.Succeeded
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 6
        Icon {
            name: "checkmark.circle.fill"
            size: 12
            color: Tokens.successPrimary
        }
        Text {
            objectName: "testTime"
            text: "OK · " + row.draft.testMilliseconds + " ms"
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(11)
            font.weight: Font.Medium
            color: Tokens.inkSecondary
            textFormat: Text.PlainText
        }
        Text {
            objectName: "testQuote"
            Layout.fillWidth: true
            visible: text !== ""
            text: Fmt.bounded(row.draft.testQuote)
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(12.5)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
    }

    RowLayout {
        objectName: "testFailure"
        visible: row.draft.testStatus === SettingsDraft.TestStatus.Failed
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 6
        Icon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
            name: "exclamationmark.triangle.fill"
            size: 11
            color: Tokens.dangerPrimary
        }
        Text {
            objectName: "testError"
            Layout.fillWidth: true
            text: Fmt.bounded(row.draft.testError)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
            lineHeightMode: Text.FixedHeight
            lineHeight: 18
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(12)
            color: Tokens.dangerPrimary
            textFormat: Text.PlainText
        }
    }

    Item {
        Layout.fillWidth: true
        visible: row.draft.testStatus === SettingsDraft.TestStatus.Idle
                 || row.draft.testStatus === SettingsDraft.TestStatus.Running
    }
}
