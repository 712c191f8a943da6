import QtQuick
import QtQuick.Layouts
import Tuvo

// The settings page's face of the update checker: "latest version" with a manual check, or the
// version on offer with its download. A check that failed says why, with Try again, rather than
// claiming the version is the latest.
RowLayout {
    id: row
    required property UpdateChecker updater
    property color accent: Tokens.brandOrange
    readonly property bool failed: !updater.hasUpdate && updater.failure !== ""

    Layout.fillWidth: true
    spacing: 10

    Icon {
        name: row.updater.hasUpdate ? "arrow.down.circle.fill"
            : row.failed ? "exclamationmark.triangle.fill" : "checkmark.circle"
        size: 13
        color: row.updater.hasUpdate ? row.accent : row.failed ? Tokens.dangerPrimary : Tokens.inkTertiary
    }
    Text {
        objectName: "updateText"
        Layout.fillWidth: true
        text: row.updater.hasUpdate ? "Tuvo " + row.updater.version + " " + qsTr("available")
            : row.failed ? qsTr("Couldn't check for updates: %1").arg(Fmt.label(row.updater.failure))
            : qsTr("You're on the latest version.")
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12.5)
        font.weight: row.updater.hasUpdate ? Font.Medium : Font.Normal
        color: row.updater.hasUpdate ? Tokens.inkPrimary : row.failed ? Tokens.dangerPrimary : Tokens.inkTertiary
        textFormat: Text.PlainText
    }
    TextButtonStyle {
        id: checkButton
        objectName: "checkButton"
        visible: !row.updater.hasUpdate
        enabled: !row.updater.isChecking
        text: row.failed ? qsTr("Try again") : qsTr("Check for updates")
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
                text: checkButton.text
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
