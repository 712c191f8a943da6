import QtQuick
import QtQuick.Layouts
import Tuvo

// The user's display name (the Listen Now greeting) and the interface language, which is also the
// language the AI replies in.
SettingsCard {
    id: card
    required property SettingsDraft draft

    CardHeading {
        title: qsTr("You")
        help: qsTr("Used for the greeting on Listen Now.")
    }
    SettingsField {
        label: qsTr("Display name")
        SettingsTextField {
            objectName: "userNameField"
            Layout.fillWidth: true
            text: card.draft.settings.userName
            placeholderText: qsTr("Your name")
            Accessible.name: qsTr("Display name")
            onTextEdited: card.draft.settings.userName = text
        }
    }
    SettingsField {
        label: qsTr("App language")
        SettingsMenu {
            objectName: "appLanguageMenu"
            choices: L10n.languages
            selection: card.draft.settings.appLanguage
            Accessible.name: qsTr("App language")
            onPicked: value => card.draft.settings.appLanguage = value
        }
    }
    Text {
        Layout.fillWidth: true
        text: qsTr("Used for UI labels and as the language Claude/GPT/Gemini reply in.")
        wrapMode: Text.WordWrap
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(11.5)
        color: Tokens.inkTertiary
        textFormat: Text.PlainText
    }
}
