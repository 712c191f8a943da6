pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tuvo

// The Gemini model presets: a small button that opens the titled sections of model ids. Choosing one
// reports its id by `picked`. Tab moves through the entries, Escape closes.
GhostSmallButtonStyle {
    id: button
    signal picked(string modelId)

    readonly property var sections: [
        { title: "3.1 (newest, preview)", entries: [
            { label: "gemini-3.1-pro-preview", id: "gemini-3.1-pro-preview" },
            { label: "gemini-3.1-flash-lite · stable", id: "gemini-3.1-flash-lite" },
            { label: "gemini-3.1-flash-lite-preview · default", id: "gemini-3.1-flash-lite-preview" },
            { label: "gemini-3.1-flash-image-preview", id: "gemini-3.1-flash-image-preview" }] },
        { title: "3", entries: [
            { label: "gemini-3-flash-preview", id: "gemini-3-flash-preview" }] },
        { title: "2.5", entries: [
            { label: "gemini-2.5-pro", id: "gemini-2.5-pro" },
            { label: "gemini-2.5-flash", id: "gemini-2.5-flash" },
            { label: "gemini-2.5-flash-lite", id: "gemini-2.5-flash-lite" }] },
        { title: "2.0", entries: [
            { label: "gemini-2.0-flash", id: "gemini-2.0-flash" },
            { label: "gemini-2.0-flash-lite", id: "gemini-2.0-flash-lite" },
            { label: "gemini-2.0-flash-thinking-exp · reasoning", id: "gemini-2.0-flash-thinking-exp" }] },
        { title: "1.5", entries: [
            { label: "gemini-1.5-pro", id: "gemini-1.5-pro" },
            { label: "gemini-1.5-flash", id: "gemini-1.5-flash" },
            { label: "gemini-1.5-flash-8b · cheapest", id: "gemini-1.5-flash-8b" }] }
    ]
    readonly property alias popup: popup

    text: qsTr("Presets")
    Accessible.role: Accessible.ButtonMenu
    onClicked: popup.open()

    contentItem: Row {
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: button.font
            color: Tokens.inkSecondary
            textFormat: Text.PlainText
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 9
            color: Tokens.inkSecondary
        }
    }

    T.Popup {
        id: popup
        objectName: "presetsPopup"
        y: button.height + 4
        x: button.width - width
        property Item firstEntry
        padding: 6
        margins: 8
        focus: true
        onOpened: firstEntry.forceActiveFocus()

        contentItem: Column {
            spacing: 2
            Repeater {
                model: button.sections
                Column {
                    id: section
                    required property var modelData
                    required property int index
                    spacing: 0
                    Text {
                        leftPadding: 8
                        topPadding: 6
                        bottomPadding: 2
                        text: section.modelData.title
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10)
                        font.weight: Font.DemiBold
                        color: Tokens.inkTertiary
                        textFormat: Text.PlainText
                    }
                    Repeater {
                        model: section.modelData.entries
                        Clickable {
                            id: entry
                            required property var modelData
                            required property int index
                            width: 300
                            implicitHeight: 28
                            leftPadding: 10
                            rightPadding: 10
                            text: modelData.label
                            Component.onCompleted: if (section.index === 0 && index === 0) popup.firstEntry = entry
                            onClicked: {
                                popup.close();
                                button.picked(modelData.id);
                            }
                            contentItem: Text {
                                text: entry.text
                                font.family: Tokens.sans
                                font.pointSize: Tokens.pt(12.5)
                                color: entry.hovered || entry.activeFocus ? "white" : Tokens.inkPrimary
                                verticalAlignment: Text.AlignVCenter
                                textFormat: Text.PlainText
                            }
                            background: Rectangle {
                                radius: 6
                                color: entry.hovered || entry.activeFocus ? Tokens.inkOnPaper : "transparent"
                            }
                        }
                    }
                }
            }
        }
        background: Rectangle {
            radius: 10
            color: "#fcfaf7"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.1)
        }
    }
}
