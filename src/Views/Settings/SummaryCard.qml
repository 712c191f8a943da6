import QtQuick
import QtQuick.Layouts
import Tuvo

// The AI provider that reads transcripts, with its key and model, and the connection test. Only the
// chosen provider's fields show; the others keep their values.
SettingsCard {
    id: card
    required property SettingsDraft draft
    // The reveal of each key, by provider, kept by the page (the OpenAI one is shared with the cloud
    // key card).
    property var revealed: ({})
    signal revealToggled(string provider)

    readonly property appSettings settings: draft.settings
    readonly property string shown: draft.provider

    CardHeading {
        title: qsTr("Summary & analysis")
        help: qsTr("Reads transcripts and writes summaries, takeaways, concepts, and answers. Pick any provider — keys live on this device.")
    }
    SettingsField {
        label: "Provider"
        DarkSegmented {
            objectName: "providerControl"
            items: card.draft.providers
            selection: card.settings.summaryProvider
            onPicked: value => card.draft.settings.summaryProvider = value
        }
    }

    // Anthropic, also for a stored provider that is none of the four.
    ColumnLayout {
        objectName: "anthropicFields"
        visible: card.shown === "anthropic"
        Layout.fillWidth: true
        spacing: 0
        SettingsField {
            label: "Anthropic API key"
            Layout.bottomMargin: 6
            KeyRow {
                draft: card.draft
                key: card.settings.anthropicKey
                revealed: card.revealed.anthropic === true
                placeholder: "sk-ant-…"
                provider: card.draft.providerLabel("anthropic")
                accessibleName: "Anthropic API key"
                onEdited: text => card.draft.settings.anthropicKey = text
                onRevealToggled: card.revealToggled("anthropic")
            }
        }
        HintText {
            text: qsTr("Get one at console.anthropic.com → API keys.")
        }
        SettingsField {
            label: "Model"
            SettingsMenu {
                choices: [{ value: "claude-haiku-4-5-20251001", label: "Claude Haiku 4.5 · " + qsTr("fast, cheap") },
                          { value: "claude-sonnet-4-6", label: "Claude Sonnet 4.6 · " + qsTr("better") },
                          { value: "claude-opus-4-7", label: "Claude Opus 4.7 · " + qsTr("best") }]
                selection: card.settings.claudeModel
                Accessible.name: "Anthropic model"
                onPicked: value => card.draft.settings.claudeModel = value
            }
        }
    }

    ColumnLayout {
        objectName: "openaiFields"
        visible: card.shown === "openai"
        Layout.fillWidth: true
        spacing: 0
        SettingsField {
            label: "OpenAI API key"
            Layout.bottomMargin: 6
            KeyRow {
                objectName: "openaiKey"
                draft: card.draft
                key: card.settings.openaiKey
                revealed: card.revealed.openai === true
                placeholder: "sk-…"
                provider: card.draft.providerLabel("openai")
                accessibleName: "OpenAI API key"
                onEdited: text => card.draft.settings.openaiKey = text
                onRevealToggled: card.revealToggled("openai")
            }
        }
        HintText {
            text: qsTr("Same OpenAI key — also drives Whisper if the cloud engine is selected.")
        }
        SettingsField {
            label: "Model"
            SettingsMenu {
                choices: [{ value: "gpt-4o-mini", label: "gpt-4o-mini (fast, cheap)" },
                          { value: "gpt-4o", label: "gpt-4o (balanced)" },
                          { value: "gpt-4.1-mini", label: "gpt-4.1-mini" },
                          { value: "gpt-4.1", label: "gpt-4.1 (best)" }]
                selection: card.settings.openaiSummaryModel
                Accessible.name: "OpenAI model"
                onPicked: value => card.draft.settings.openaiSummaryModel = value
            }
        }
    }

    ColumnLayout {
        objectName: "geminiFields"
        visible: card.shown === "gemini"
        Layout.fillWidth: true
        spacing: 0
        SettingsField {
            label: "Gemini API key"
            Layout.bottomMargin: 6
            KeyRow {
                draft: card.draft
                key: card.settings.geminiKey
                revealed: card.revealed.gemini === true
                placeholder: "AIza…"
                provider: card.draft.providerLabel("gemini")
                accessibleName: "Gemini API key"
                onEdited: text => card.draft.settings.geminiKey = text
                onRevealToggled: card.revealToggled("gemini")
            }
        }
        HintText {
            text: qsTr("Get one at aistudio.google.com → Get API key.")
        }
        SettingsField {
            label: "Model"
            Layout.bottomMargin: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                SettingsTextField {
                    objectName: "geminiModelField"
                    Layout.fillWidth: true
                    text: card.settings.geminiModel
                    placeholderText: "gemini-3.1-flash-lite-preview"
                    Accessible.name: "Gemini model"
                    onTextEdited: card.draft.settings.geminiModel = text
                }
                PresetsMenu {
                    objectName: "geminiPresets"
                    onPicked: modelId => card.draft.settings.geminiModel = modelId
                }
            }
        }
        HintText {
            text: qsTr("Type any model id Google supports. Presets fill the field; the API itself accepts new ids the moment Google ships them.")
            Layout.bottomMargin: 0
        }
    }

    ColumnLayout {
        objectName: "customFields"
        visible: card.shown === "custom"
        Layout.fillWidth: true
        spacing: 0
        SettingsField {
            label: "Base URL"
            Layout.bottomMargin: 6
            SettingsTextField {
                Layout.fillWidth: true
                text: card.settings.customBaseURL
                placeholderText: "https://api.deepseek.com/v1"
                Accessible.name: "Base URL"
                onTextEdited: card.draft.settings.customBaseURL = text
            }
        }
        HintText {
            text: qsTr("Any OpenAI-compatible endpoint: DeepSeek, OpenRouter, Together, Groq, local Ollama, etc.")
        }
        SettingsField {
            label: "API key"
            KeyRow {
                draft: card.draft
                key: card.settings.customKey
                revealed: card.revealed.custom === true
                placeholder: "sk-…"
                provider: card.draft.providerLabel("custom")
                accessibleName: "Custom provider API key"
                onEdited: text => card.draft.settings.customKey = text
                onRevealToggled: card.revealToggled("custom")
            }
        }
        SettingsField {
            label: "Model name"
            Layout.bottomMargin: 0
            SettingsTextField {
                Layout.fillWidth: true
                text: card.settings.customModel
                placeholderText: "e.g. deepseek-chat, llama-3.1-70b"
                Accessible.name: "Custom model name"
                onTextEdited: card.draft.settings.customModel = text
            }
        }
    }

    ConnectionTestRow {
        Layout.topMargin: 18
        draft: card.draft
    }
}
