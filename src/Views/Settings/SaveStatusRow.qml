import QtQuick
import QtQuick.Layouts
import Tuvo

// The foot of the settings page: whether edits are waiting, being saved, saved, or what failed.
RowLayout {
    id: row
    required property SettingsDraft draft
    readonly property int status: draft.saveStatus

    spacing: 8
    onStatusChanged: fade.restart()

    NumberAnimation {
        id: fade
        target: row
        property: "opacity"
        from: 0.3
        to: 1
        duration: 180
        easing.type: Easing.OutQuad
    }

    Item {
        Layout.alignment: Qt.AlignTop
        implicitWidth: 14
        implicitHeight: 16
        Icon {
            anchors.centerIn: parent
            visible: row.status === SettingsDraft.SaveStatus.Idle
            name: "checkmark.seal"
            size: 12
            color: Tokens.inkTertiary
        }
        Rectangle {
            anchors.centerIn: parent
            visible: row.status === SettingsDraft.SaveStatus.Pending
            width: 6
            height: 6
            radius: 3
            color: Tokens.inkTertiary
        }
        Spinner {
            anchors.centerIn: parent
            visible: row.status === SettingsDraft.SaveStatus.Saving
            size: 10
        }
        Icon {
            anchors.centerIn: parent
            visible: row.status === SettingsDraft.SaveStatus.Saved
            name: "checkmark.circle.fill"
            size: 12
            color: Tokens.successPrimary
        }
        Icon {
            anchors.centerIn: parent
            visible: row.status === SettingsDraft.SaveStatus.Failed
            name: "exclamationmark.triangle.fill"
            size: 12
            color: Tokens.dangerPrimary
        }
    }
    Text {
        objectName: "saveStatusText"
        Layout.fillWidth: true
        text: {
            switch (row.status) {
            case SettingsDraft.SaveStatus.Pending:
                return qsTr("Editing…");
            case SettingsDraft.SaveStatus.Saving:
                return qsTr("Saving…");
            case SettingsDraft.SaveStatus.Saved:
                return qsTr("Saved");
            case SettingsDraft.SaveStatus.Failed: {
                const parts = [];
                if (row.draft.rowsUnsaved)
                    parts.push(qsTr("Couldn't save the settings."));
                if (row.draft.unstoredKeys.length > 0)
                    parts.push(qsTr("Couldn't store the %1 key in the keyring.", "", row.draft.unstoredKeys.length)
                                   .arg(L10n.listInWords(row.draft.unstoredKeys)));
                return parts.join(" ");
            }
            default:
                return qsTr("Changes save automatically");
            }
        }
        wrapMode: Text.WordWrap
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12)
        font.weight: row.status === SettingsDraft.SaveStatus.Saved ? Font.Medium : Font.Normal
        color: row.status === SettingsDraft.SaveStatus.Saved ? Tokens.successPrimary
             : row.status === SettingsDraft.SaveStatus.Failed ? Tokens.dangerPrimary
             : row.status === SettingsDraft.SaveStatus.Saving ? Tokens.inkSecondary : Tokens.inkTertiary
        textFormat: Text.PlainText
    }
}
