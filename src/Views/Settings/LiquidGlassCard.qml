pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The look of the window: the accent colour, the strength of the backdrop's bloom and its second bloom.
SettingsCard {
    id: card
    required property SettingsDraft draft
    readonly property appSettings settings: draft.settings

    CardHeading {
        title: qsTr("Liquid glass")
        help: qsTr("Tune the look and feel of the canvas.")
    }
    SettingsField {
        label: "Accent color"
        Row {
            objectName: "accentSwatches"
            spacing: 8
            Repeater {
                model: ["#d06a3a", "#0075de", "#1f7a4c", "#7a3a78", "#141413", "#b85527"]
                Choice {
                    id: swatch
                    required property string modelData
                    chosen: card.settings.accentHex === modelData
                    width: 32
                    height: 32
                    focusRadius: 8
                    Accessible.name: "Accent " + modelData
                    onClicked: card.draft.settings.accentHex = modelData
                    background: Rectangle {
                        radius: 8
                        color: Fmt.color(swatch.modelData)
                        border.width: swatch.chosen ? 2 : 1
                        border.color: swatch.chosen ? Qt.rgba(0, 0, 0, 0.95) : Qt.rgba(0, 0, 0, 0.1)
                    }
                }
            }
        }
    }
    SettingsField {
        label: "Bloom strength · " + card.settings.bloomStrength.toFixed(2)
        SettingsSlider {
            objectName: "bloomSlider"
            Layout.fillWidth: true
            from: 0
            to: 1.4
            stepSize: 0.05
            value: card.settings.bloomStrength
            Accessible.name: "Bloom strength"
            // In whole steps, so the stored value reads as the label shows it.
            onMoved: card.draft.settings.bloomStrength = Math.round(value * 20) / 20
        }
    }
    ToggleRow {
        label: qsTr("Secondary bloom")
        checked: card.settings.showSecondaryBloom
        onToggled: value => card.draft.settings.showSecondaryBloom = value
    }
}
