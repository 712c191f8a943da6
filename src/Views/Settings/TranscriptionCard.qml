pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// How episodes are transcribed: the engine, the on-device model, the language and the conversion of
// Chinese output to Simplified characters.
SettingsCard {
    id: card
    required property SettingsDraft draft
    property color accent: Tokens.brandOrange
    readonly property appSettings settings: draft.settings
    readonly property var languages: [
        { value: "", label: qsTr("Auto-detect") },
        { value: "zh", label: "中文 · Chinese" },
        { value: "en", label: "English" },
        { value: "ja", label: "日本語 · Japanese" },
        { value: "ko", label: "한국어 · Korean" },
        { value: "es", label: "Español" },
        { value: "fr", label: "Français" },
        { value: "de", label: "Deutsch" }
    ]

    CardHeading {
        title: qsTr("Transcription")
        help: qsTr("Local runs on this computer (free, offline). Cloud uses your OpenAI key.")
    }
    SettingsField {
        label: "Engine"
        DarkSegmented {
            objectName: "engineControl"
            // The stored names themselves: a stored engine that is neither marks no segment.
            items: [{ value: "local", label: qsTr("Local · Orvane") },
                    { value: "openai", label: qsTr("Cloud · OpenAI Whisper") }]
            selection: card.settings.transcribeEngine
            onPicked: value => card.draft.settings.transcribeEngine = value
        }
    }
    SettingsField {
        objectName: "localModels"
        label: "Local model"
        visible: card.settings.usesLocalEngine
        Repeater {
            // Made anew each time the on-device engine is chosen, so the badges read the disk again.
            model: card.settings.usesLocalEngine ? LocalWhisperService.models : []
            ModelRow {
                required property var modelData
                modelId: modelData.id
                name: modelData.title
                caption: LocalWhisperService.caption(modelData.id)
                selected: card.settings.localWhisperModel === modelData.id
                accent: card.accent
                onPicked: {
                    card.draft.settings.localWhisperModel = modelData.id;
                    card.draft.settings.localWhisperPicked = true;
                }
            }
        }
    }
    SettingsField {
        label: "Language"
        Layout.bottomMargin: 8
        SettingsMenu {
            objectName: "transcribeLanguageMenu"
            choices: card.languages
            selection: card.settings.transcribeLanguage
            Accessible.name: "Language"
            onPicked: value => card.draft.settings.transcribeLanguage = value
        }
    }
    ToggleRow {
        label: qsTr("Simplified Chinese output")
        checked: card.settings.simplifiedChinese
        onToggled: value => card.draft.settings.simplifiedChinese = value
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: qsTr("Whisper outputs Traditional by default; we convert to Simplified post-transcription. Turn off to keep Traditional.")
        wrapMode: Text.WordWrap
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(11.5)
        color: Tokens.inkTertiary
        textFormat: Text.PlainText
    }
}
