import QtQuick
import QtQuick.Layouts
import Tuvo

// The settings page's face of the update checker: "latest version" with a manual check, or the
// version on offer with its download.
RowLayout {
    id: row
    required property UpdateChecker updater
    property color accent: Tokens.brandOrange

    Layout.fillWidth: true
    spacing: 10

    Icon {
        name: row.updater.hasUpdate ? "arrow.down.circle.fill" : "checkmark.circle"
        size: 13
        color: row.updater.hasUpdate ? row.accent : Tokens.inkTertiary
    }
    Text {
        objectName: "updateText"
        Layout.fillWidth: true
        text: row.updater.hasUpdate ? "Tuvo " + row.updater.version + " " + qsTr("available")
                                    : qsTr("You're on the latest version.")
        elide: Text.ElideRight
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12.5)
        font.weight: row.updater.hasUpdate ? Font.Medium : Font.Normal
        color: row.updater.hasUpdate ? Tokens.inkPrimary : Tokens.inkTertiary
        textFormat: Text.PlainText
    }
    TextButtonStyle {
        objectName: "checkButton"
        visible: !row.updater.hasUpdate
        enabled: !row.updater.isChecking
        text: qsTr("Check for updates")
        onClicked: row.updater.checkNow()
        contentItem: Row {
            spacing: 4
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                Icon {
                    anchors.centerIn: parent
                    visible: !row.updater.isChecking
                    name: "arrow.clockwise"
                    size: 10
                    color: Tokens.inkSecondary
                }
                Spinner {
                    objectName: "checkSpinner"
                    anchors.centerIn: parent
                    visible: row.updater.isChecking
                    size: 10
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Check for updates")
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(12.5)
                font.weight: Font.Medium
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
    }
    TextButtonStyle {
        objectName: "downloadButton"
        visible: row.updater.hasUpdate
        text: qsTr("Download")
        symbol: "arrow.down"
        onClicked: row.updater.openDownload()
    }
}
