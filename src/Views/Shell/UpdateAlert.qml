import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The modal offer of a new version: Download opens the download page and keeps the offer, Skip this
// version forgets it for good, Later only closes.
Popup {
    id: alert
    required property UpdateChecker updater

    readonly property string message: updater.hasUpdate
        ? "Tuvo " + updater.version + (updater.releaseNotes.length > 0 ? "\n\n" + updater.releaseNotes : "")
        : ""

    function download() {
        close();
        updater.openDownload();
    }
    function skip() {
        close();
        updater.skipCurrent();
    }
    function later() {
        close();
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: 380
    padding: 22
    Overlay.modal: Rectangle { color: Qt.rgba(0.08, 0.06, 0.04, 0.18) }

    background: Item {
        SoftShadow { shapeRadius: 14; shadowRadius: 30; offsetY: 12; shadowOpacity: 0.18 }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: Qt.rgba(0.988, 0.98, 0.969, 0.97)
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.06)
        }
    }

    contentItem: ColumnLayout {
        spacing: 14
        Text {
            Layout.fillWidth: true
            text: qsTr("New version available")
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(20)
            font.weight: Font.DemiBold
            color: Tokens.inkPrimary
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "updateMessage"
            Layout.fillWidth: true
            Accessible.name: text
            Layout.maximumHeight: 260
            text: Fmt.bounded(alert.message)
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(13)
            color: Tokens.inkSecondary
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            TextButtonStyle {
                objectName: "skipButton"
                text: qsTr("Skip this version")
                contentItem: ButtonLabel {
                    text: parent.text
                    font: parent.font
                    color: Tokens.dangerPrimary
                }
                onClicked: alert.skip()
            }
            Item { Layout.fillWidth: true }
            GhostButtonStyle {
                objectName: "laterButton"
                text: qsTr("Later")
                onClicked: alert.later()
            }
            PrimaryButtonStyle {
                objectName: "downloadButton"
                // Takes the focus as the alert opens, so the keyboard is in the alert.
                focus: true
                text: qsTr("Download")
                onClicked: alert.download()
            }
        }
    }
}
