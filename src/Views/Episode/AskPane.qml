pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// A question about the episode, answered from its numbered lines with the moments the answer rests on;
// above the answer, questions to click: the provider's suggestions, or three built-in ones.
ColumnLayout {
    id: pane
    required property ViewEnvironment env
    required property Episode episode
    required property EpisodeInsight insight

    readonly property bool hasLines: episode.transcriptLineCount > 0
    readonly property bool usable: insight.configured && hasLines
    readonly property var fallbackSuggestions: [qsTr("What's the main argument?"), qsTr("Summarize in one paragraph"),
                                                qsTr("What are the surprising claims?")]
    readonly property var suggestions: insight.suggestedQuestions.length > 0 ? insight.suggestedQuestions
                                                                              : fallbackSuggestions
    readonly property string placeholder: !insight.configured
                                          ? qsTr("Add your %1 key in Settings").arg(insight.providerLabel)
                                          : !hasLines ? qsTr("Transcribe first") : qsTr("Ask anything about this episode…")

    function send(question) {
        field.text = question;
        insight.ask(question);
    }

    spacing: 12
    onVisibleChanged: if (visible) insight.loadSuggestionsIfNeeded()
    Connections {
        target: pane.episode
        function onAiSummaryChanged() { if (pane.visible) pane.insight.loadSuggestionsIfNeeded(); }
        function onAiTakeawaysChanged() { if (pane.visible) pane.insight.loadSuggestionsIfNeeded(); }
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: askRow.implicitHeight + 16
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.04)
        }
        RowLayout {
            id: askRow
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 6
            Icon {
                name: "sparkles"
                size: 11
                color: pane.env.brandAccent
            }
            TextField {
                id: field
                objectName: "askField"
                Layout.fillWidth: true
                enabled: pane.usable
                placeholderText: pane.placeholder
                placeholderTextColor: Tokens.inkTertiary
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(13.5)
                color: Tokens.inkPrimary
                background: Item {}
                leftPadding: 0
                rightPadding: 0
                Accessible.name: qsTr("Question")
                onAccepted: pane.insight.ask(text)
            }
            PlayMiniStyle {
                objectName: "askSend"
                symbol: "chevron.right"
                symbolSize: 10
                implicitWidth: 26
                implicitHeight: 26
                focusRadius: 13
                Accessible.name: qsTr("Ask")
                enabled: pane.usable && field.text.trim() !== ""
                onClicked: pane.insight.ask(field.text)
            }
        }
    }

    FlowLayout {
        objectName: "suggestions"
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: pane.insight.suggestionsLoading && pane.insight.suggestedQuestions.length === 0 ? 3 : 0
            Rectangle {
                implicitWidth: 120 + Math.floor(Math.random() * 71)
                implicitHeight: 24
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.05)
            }
        }
        Repeater {
            model: pane.insight.suggestionsLoading && pane.insight.suggestedQuestions.length === 0 ? [] : pane.suggestions
            Clickable {
                id: suggestion
                required property string modelData
                objectName: "suggestion"
                text: Fmt.label(modelData)
                enabled: pane.usable
                opacity: enabled ? 1 : 0.5
                focusRadius: height / 2
                leftPadding: 10
                rightPadding: 10
                topPadding: 5
                bottomPadding: 5
                implicitWidth: Math.min(implicitContentWidth + leftPadding + rightPadding, pane.width)
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: pane.send(modelData)
                contentItem: Text {
                    text: suggestion.text
                    elide: Text.ElideRight
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(12)
                    font.weight: Font.Medium
                    color: Tokens.inkSecondary
                    textFormat: Text.PlainText
                }
                background: Rectangle {
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.04)
                    border.color: Qt.rgba(0, 0, 0, 0.05)
                }
            }
        }
    }

    Item {
        objectName: "answerCard"
        visible: pane.insight.askLoading || pane.insight.hasAnswer
        Layout.fillWidth: true
        implicitHeight: answerColumn.implicitHeight + 28
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.55)
            border.color: Qt.rgba(0, 0, 0, 0.05)
        }
        ColumnLayout {
            id: answerColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 8
            Row {
                visible: pane.insight.askLoading
                spacing: 4
                Text {
                    text: qsTr("Thinking")
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(14)
                    font.weight: Font.Medium
                    font.italic: true
                    color: Tokens.inkTertiary
                    textFormat: Text.PlainText
                }
                Text {
                    text: "…"
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(14)
                    color: Tokens.inkTertiary
                    textFormat: Text.PlainText
                }
            }
            EyebrowText {
                visible: !pane.insight.askLoading
                text: "Answer"
            }
            Text {
                objectName: "answerText"
                Accessible.name: text
                visible: !pane.insight.askLoading
                Layout.fillWidth: true
                text: Fmt.bounded(pane.insight.askAnswer)
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                lineHeight: 1.2
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(15)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                textFormat: Text.PlainText
            }
            FlowLayout {
                visible: !pane.insight.askLoading && pane.insight.askCitations.length > 0
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: pane.insight.askCitations
                    TimeChip {
                        required property var modelData
                        objectName: "citation"
                        accent: pane.env.brandAccent
                        seconds: modelData.t
                        onClicked: pane.env.store.playFrom(pane.episode, modelData.t, false)
                    }
                }
            }
        }
    }

    Text {
        objectName: "askError"
        visible: !pane.insight.askLoading && !pane.insight.hasAnswer && pane.insight.askError !== ""
        Layout.fillWidth: true
        text: Fmt.bounded(pane.insight.askError)
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        font.family: Tokens.sans
        font.pointSize: Tokens.pt(12)
        color: Tokens.dangerPrimary
        textFormat: Text.PlainText
    }
}
