import QtQuick
import QtQuick.Layouts
import Tuvo

// The OpenAI key and model for the cloud transcription engine; the key is the summary card's OpenAI
// key, and so is its reveal.
SettingsCard {
    id: card
    required property SettingsDraft draft
    property bool revealed: false
    signal revealToggled()

    CardHeading {
        title: qsTr("OpenAI key (cloud transcription)")
        help: qsTr("Used by the OpenAI Whisper engine selected above.")
    }
    SettingsField {
        label: "OpenAI API key"
        Layout.bottomMargin: 6
        KeyRow {
            objectName: "cloudKey"
            draft: card.draft
            key: card.draft.settings.openaiKey
            revealed: card.revealed
            placeholder: "sk-…"
            provider: card.draft.providerLabel("openai")
            accessibleName: "OpenAI API key"
            onEdited: text => card.draft.settings.openaiKey = text
            onRevealToggled: card.revealToggled()
        }
    }
    HintText {
        text: qsTr("Get one at platform.openai.com → API keys.")
    }
    SettingsField {
        label: "Whisper model"
        Layout.bottomMargin: 0
        SettingsMenu {
            choices: [{ value: "whisper-1", label: "whisper-1" },
                      { value: "gpt-4o-transcribe", label: "gpt-4o-transcribe (higher quality)" },
                      { value: "gpt-4o-mini-transcribe", label: "gpt-4o-mini-transcribe (cheaper)" }]
            selection: card.draft.settings.whisperModel
            Accessible.name: "Whisper model"
            onPicked: value => card.draft.settings.whisperModel = value
        }
    }
}
