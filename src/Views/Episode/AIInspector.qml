pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The right column of the episode page: the stored AI analysis as a summary with its concepts, numbered
// takeaways that play from their moment, and the Ask pane. Before a transcript there is only a line
// asking for one; before an analysis, an invitation to run it.
ColumnLayout {
    id: inspector
    required property ViewEnvironment env
    required property Episode episode
    required property EpisodeInsight insight
    required property string aiTab
    signal aiTabPicked(string value)

    readonly property color accent: env.brandAccent
    // Read once per change: a row that read them itself would copy the whole list out of the episode, so a
    // long list would cost its length squared.
    readonly property var takeawayTimes: episode.aiTakeawayTimes
    readonly property int takeawayCount: episode.aiTakeaways.length
    readonly property string notConfiguredLine: qsTr("Add your %1 key in Settings to enable AI.").arg(insight.providerLabel)

    spacing: 0

    component Waiting: Row {
        property string word
        spacing: 4
        Text {
            text: parent.word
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
    component Invitation: ColumnLayout {
        id: invitation
        property string line
        spacing: 12
        Text {
            objectName: "invitationLine"
            Layout.fillWidth: true
            text: inspector.insight.configured ? invitation.line : inspector.notConfiguredLine
            wrapMode: Text.Wrap
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(14)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
        PrimaryButtonStyle {
            objectName: "analyzeButton"
            Layout.fillWidth: true
            symbol: "sparkles"
            text: qsTr("Analyze with") + " " + inspector.insight.providerLabel
            onClicked: {
                if (inspector.insight.configured)
                    inspector.insight.analyze();
                else
                    inspector.env.store.navigate(AppView.Settings, "");
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        spacing: 8
        Icon {
            name: "sparkles"
            color: inspector.accent
        }
        EyebrowText { text: "Wenlo · listening" }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "modelShortName"
            text: inspector.insight.modelShortName
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(10)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
    }

    PillBar {
        Layout.bottomMargin: 16
        items: [{ value: "summary", label: qsTr("Summary") }, { value: "takeaways", label: qsTr("Takeaways") },
                { value: "ask", label: qsTr("Ask") }]
        selection: inspector.aiTab
        onPicked: value => inspector.aiTabPicked(value)
    }

    GlassScroll {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true

        ColumnLayout {
            // The scroll thumb runs in the gutter on the right, never over the text.
            width: scroll.width - 14
            spacing: 0

            Text {
                objectName: "transcribeFirst"
                visible: !inspector.episode.transcribed
                Layout.fillWidth: true
                Layout.topMargin: 24
                Layout.bottomMargin: 24
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Transcribe first to enable AI.")
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(14)
                font.weight: Font.Medium
                font.italic: true
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }

            // Summary.
            ColumnLayout {
                objectName: "summaryPane"
                visible: inspector.episode.transcribed && inspector.aiTab === "summary"
                Layout.fillWidth: true
                spacing: 0
                Waiting {
                    visible: inspector.insight.analyzing && inspector.episode.aiSummary === ""
                    word: qsTr("Analyzing")
                }
                ColumnLayout {
                    visible: inspector.episode.aiSummary !== ""
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        objectName: "summaryText"
                        Layout.fillWidth: true
                        Accessible.name: text
                        Layout.bottomMargin: 14
                        text: Fmt.bounded(inspector.episode.aiSummary)
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        lineHeight: 1.2
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(16)
                        font.weight: Font.Medium
                        color: Tokens.inkPrimary
                        textFormat: Text.PlainText
                    }
                    EyebrowText {
                        visible: inspector.episode.aiConcepts.length > 0
                        Layout.bottomMargin: 8
                        text: "Concepts surfaced"
                    }
                    FlowLayout {
                        visible: inspector.episode.aiConcepts.length > 0
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: inspector.episode.aiConcepts
                            Text {
                                required property string modelData
                                text: Fmt.label(modelData)
                                leftPadding: 10
                                rightPadding: 10
                                topPadding: 4
                                bottomPadding: 4
                                font.family: Tokens.sans
                                font.pointSize: Tokens.pt(12)
                                font.weight: Font.Medium
                                color: Tokens.inkPrimary
                                textFormat: Text.PlainText
                                Rectangle {
                                    z: -1
                                    anchors.fill: parent
                                    radius: height / 2
                                    color: Qt.rgba(1, 1, 1, 0.6)
                                    border.color: Qt.rgba(0, 0, 0, 0.06)
                                }
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        Layout.bottomMargin: 16
                        implicitHeight: 1
                        color: Qt.rgba(0, 0, 0, 0.06)
                    }
                    TextButtonStyle {
                        objectName: "reanalyzeButton"
                        symbol: "arrow.clockwise"
                        text: inspector.insight.analyzing ? qsTr("Re-analyzing…") : qsTr("Re-analyze")
                        enabled: !inspector.insight.analyzing && inspector.insight.configured
                        onClicked: inspector.insight.analyze()
                    }
                }
                Invitation {
                    visible: !inspector.insight.analyzing && inspector.episode.aiSummary === ""
                    Layout.fillWidth: true
                    line: qsTr("Run analysis to extract a summary, takeaways, and concepts.")
                }
            }

            // Takeaways.
            ColumnLayout {
                id: takeawaysPane
                objectName: "takeawaysPane"
                visible: inspector.episode.transcribed && inspector.aiTab === "takeaways"
                Layout.fillWidth: true
                spacing: 0
                Waiting {
                    visible: inspector.insight.analyzing && inspector.takeawayCount === 0
                    word: qsTr("Thinking")
                }
                Repeater {
                    // Rows only while the pane shows.
                    model: takeawaysPane.visible ? inspector.episode.aiTakeaways : []
                    Item {
                        id: takeaway
                        required property string modelData
                        required property int index
                        // A missing entry means no time, as do the times the insight gives no chip; 0 is one.
                        readonly property real time: index < inspector.takeawayTimes.length
                                                     ? inspector.insight.takeawayTime(inspector.takeawayTimes[index],
                                                                                      inspector.episode.duration)
                                                     : -1
                        Layout.fillWidth: true
                        implicitHeight: takeawayRow.implicitHeight + 22
                        RowLayout {
                            id: takeawayRow
                            y: 11
                            width: parent.width
                            spacing: 12
                            Text {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 4
                                Layout.preferredWidth: 18
                                text: String(takeaway.index + 1).padStart(2, "0")
                                font.family: Tokens.mono
                                font.pointSize: Tokens.pt(10.5)
                                font.weight: Font.DemiBold
                                color: inspector.accent
                                textFormat: Text.PlainText
                            }
                            Text {
                                Layout.fillWidth: true
                                text: Fmt.bounded(takeaway.modelData)
                                Accessible.name: text
                                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                lineHeight: 1.15
                                font.family: Tokens.serif
                                font.pointSize: Tokens.pt(15)
                                font.weight: Font.Medium
                                color: Tokens.inkPrimary
                                textFormat: Text.PlainText
                            }
                            TimeChip {
                                objectName: "takeawayTime"
                                visible: takeaway.time >= 0
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: 2
                                accent: inspector.accent
                                seconds: Math.max(takeaway.time, 0)
                                onClicked: inspector.env.store.playFrom(inspector.episode, takeaway.time, true)
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: takeaway.index < inspector.takeawayCount - 1 ? Qt.rgba(0, 0, 0, 0.05) : "transparent"
                        }
                    }
                }
                Invitation {
                    visible: !inspector.insight.analyzing && inspector.takeawayCount === 0
                    Layout.fillWidth: true
                    line: qsTr("Run analysis to surface key takeaways.")
                }
            }

            // The last analysis failed: said beside what the pane shows, with a way to run it again.
            ErrorLine {
                objectName: "analysisError"
                visible: inspector.episode.transcribed && inspector.aiTab !== "ask" && !inspector.insight.analyzing
                         && inspector.insight.analysisError !== ""
                Layout.fillWidth: true
                Layout.topMargin: 12
                message: inspector.insight.analysisError
                retryText: qsTr("Try again")
                onRetry: inspector.insight.analyze()
            }

            AskPane {
                visible: inspector.episode.transcribed && inspector.aiTab === "ask"
                Layout.fillWidth: true
                env: inspector.env
                episode: inspector.episode
                insight: inspector.insight
            }

            Item { implicitHeight: 8 }
        }
    }
}
