import QtQuick
import QtQuick.Layouts
import Tuvo

// A provider key's field with its Show/Hide button, and, when the key as typed cannot be sent (a line
// break or another control character in it), a line that says so.
ColumnLayout {
    id: row
    required property SettingsDraft draft
    // The key as the draft holds it, "" for none.
    property string key
    property bool revealed
    property string placeholder
    // The provider's label, for the warning and the field's name ("OpenAI").
    property string provider
    property string accessibleName
    readonly property string problem: draft.keyProblem(key, provider)
    signal edited(string text)
    signal revealToggled()

    Layout.fillWidth: true
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        SecureOrPlainField {
            objectName: "keyField"
            Layout.fillWidth: true
            text: row.key
            revealed: row.revealed
            placeholderText: row.placeholder
            Accessible.name: row.accessibleName
            onTextEdited: row.edited(text)
        }
        GhostSmallButtonStyle {
            objectName: "revealButton"
            text: row.revealed ? "Hide" : "Show"
            Accessible.name: (row.revealed ? "Hide " : "Show ") + row.accessibleName
            onClicked: row.revealToggled()
        }
    }
    Text {
        objectName: "keyProblem"
        Layout.fillWidth: true
        visible: row.problem !== ""
        text: row.problem
        wrapMode: Text.WordWrap
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(11.5)
        color: Tokens.dangerPrimary
        textFormat: Text.PlainText
    }
}
