import QtQuick
import QtQuick.Layouts
import Tuvo

// The settings page: a column of cards over a draft of every setting, saved 600 ms after the last
// edit and when the page goes; the rest of the program sees a change once it is saved.
Item {
    id: page
    required property ViewEnvironment env
    readonly property string title: qsTr("Settings")
    readonly property alias draft: draft
    readonly property alias scroll: scroll
    readonly property alias transcriptionCard: transcriptionCard
    readonly property alias aboutCard: aboutCard
    // Which provider keys are shown in the clear, by provider; every key starts masked.
    property var revealed: ({})

    function toggleReveal(provider) {
        const next = Object.assign({}, revealed);
        next[provider] = !next[provider];
        revealed = next;
    }

    // Keeps the control that takes the keyboard focus in view.
    function reveal(item) {
        let inside = item;
        while (inside && inside !== column)
            inside = inside.parent;
        if (!inside)
            return;
        const flick = scroll.flickable;
        const top = item.mapToItem(column, 0, 0).y + column.y - 24;
        const bottom = top + item.height + 48;
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top);
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(bottom - flick.height, flick.contentHeight - flick.height);
    }

    SettingsDraft {
        id: draft
        store: page.env.store
    }

    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            page.reveal(page.Window.window.activeFocusItem);
        }
    }

    GlassScroll {
        id: scroll
        anchors.fill: parent

        ColumnLayout {
            id: column
            x: 32
            y: 8
            width: Math.min(760, scroll.width - 64)
            spacing: 0

            EyebrowText {
                Layout.bottomMargin: 10
                text: qsTr("Configuration")
            }
            Text {
                objectName: "pageTitle"
                Layout.bottomMargin: 24
                text: page.title
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(48)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
            YouCard {
                objectName: "youCard"
                draft: draft
            }
            TranscriptionCard {
                id: transcriptionCard
                objectName: "transcriptionCard"
                draft: draft
                accent: page.env.brandAccent
            }
            CloudKeyCard {
                objectName: "cloudKeyCard"
                visible: draft.settings.transcribeEngine === "openai"
                draft: draft
                revealed: page.revealed.openai === true
                onRevealToggled: page.toggleReveal("openai")
            }
            SummaryCard {
                objectName: "summaryCard"
                draft: draft
                revealed: page.revealed
                onRevealToggled: provider => page.toggleReveal(provider)
            }
            LiquidGlassCard {
                objectName: "liquidGlassCard"
                draft: draft
            }
            MaintenanceCard {
                objectName: "maintenanceCard"
                store: page.env.store
            }
            AboutCard {
                id: aboutCard
                objectName: "aboutCard"
                updater: page.env.updater
                accent: page.env.brandAccent
            }
            SaveStatusRow {
                objectName: "saveStatusRow"
                Layout.fillWidth: true
                Layout.bottomMargin: 140
                draft: draft
            }
        }
    }
}
