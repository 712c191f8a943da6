import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// A confirmation before something is removed: a title, an optional message, "Cancel" and the
// destructive action, which emits `confirmed`. Escape and "Cancel" close it without doing anything.
Popup {
    id: dialog
    property string title
    property string message
    property string actionText
    signal confirmed()

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 22
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: cancelButton.forceActiveFocus()

    background: Rectangle {
        radius: 14
        color: Tokens.paper
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
    contentItem: ColumnLayout {
        spacing: 10
        Text {
            text: dialog.title
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(14)
            font.weight: Font.DemiBold
            color: Tokens.inkPrimary
            textFormat: Text.PlainText
        }
        Text {
            visible: dialog.message !== ""
            text: dialog.message
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(12.5)
            color: Tokens.inkSecondary
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignRight
            spacing: 8
            GhostSmallButtonStyle {
                id: cancelButton
                objectName: "confirmCancel"
                text: qsTr("Cancel")
                onClicked: dialog.close()
            }
            PrimaryButtonStyle {
                objectName: "confirmAction"
                text: dialog.actionText
                onClicked: {
                    dialog.close();
                    dialog.confirmed();
                }
            }
        }
    }
}
