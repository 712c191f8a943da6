pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The knowledge page: the concept library as a map or a timeline with its legend, the drawer of the
// selected concept beside it, the newest saved highlights and a few computed observations. With no
// concepts at all it offers the way to the library instead.
Item {
    id: page
    required property ViewEnvironment env

    readonly property AppStore store: env.store
    readonly property color accent: env.brandAccent
    // "galaxy" or "timeline"; never stored, so the page opens on the map.
    property string mode: "galaxy"
    // The selected concept's name, empty for none. It outlives its concept: after a rebuild without it
    // the drawer goes, and the legend stays hidden until the selection is replaced or cleared.
    property string selected: ""
    readonly property Concept selectedConcept: selection.concept
    readonly property alias summary: summary
    readonly property alias concepts: conceptList

    ConceptsModel {
        id: conceptList
        context: page.env.modelContext
    }
    EpisodesModel {
        id: episodeList
        context: page.env.modelContext
    }
    KnowledgeSummary {
        id: summary
        concepts: conceptList
        language: page.env.appLanguage
    }
    ConceptLookup {
        id: selection
        context: page.env.modelContext
        name: page.selected
    }

    function toggle(name) {
        selected = selected === name ? "" : name;
    }

    GlassScroll {
        id: scroll
        anchors.fill: parent

        ColumnLayout {
            width: Math.min(scroll.width - 64, 1320)
            x: 32
            spacing: 0

            Item { Layout.preferredHeight: 8 }

            RowLayout {
                spacing: 4
                Icon {
                    name: "sparkles"
                    size: 10
                    color: page.accent
                }
                EyebrowText { text: qsTr("What you've learned") }
            }

            Row {
                Layout.topMargin: 10
                Text {
                    text: qsTr("Your") + " "
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(56)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                    textFormat: Text.PlainText
                }
                Text {
                    text: qsTr("canon")
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(56)
                    font.weight: Font.Medium
                    font.italic: true
                    color: page.accent
                    textFormat: Text.PlainText
                }
                Text {
                    text: "."
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(56)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                    textFormat: Text.PlainText
                }
            }

            Item {
                objectName: "emptyState"
                visible: conceptList.count === 0
                Layout.fillWidth: true
                Layout.topMargin: 20
                implicitHeight: emptyColumn.implicitHeight + 80
                GlassBackground {
                    overBackdrop: true
                    variant: "panel"
                    anchors.fill: parent
                }
                ColumnLayout {
                    id: emptyColumn
                    anchors.centerIn: parent
                    width: parent.width - 80
                    spacing: 20
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: 480
                        Layout.fillWidth: true
                        text: qsTr("No concepts yet. Transcribe an episode and run AI analysis — Claude will pull out concepts, and they'll cluster here as a galaxy of what you've heard.")
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(17)
                        font.weight: Font.Medium
                        font.italic: true
                        color: Tokens.inkSecondary
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.ceil(fontInfo.pixelSize * 1.3) + 2
                        textFormat: Text.PlainText
                    }
                    PrimaryButtonStyle {
                        objectName: "openLibrary"
                        Layout.alignment: Qt.AlignHCenter
                        symbol: "rectangle.grid.2x2"
                        text: qsTr("Open Library")
                        onClicked: page.store.goTo(AppView.Library)
                    }
                }
            }

            Row {
                objectName: "statistics"
                visible: conceptList.count > 0
                Layout.topMargin: 6
                spacing: 18
                Repeater {
                    model: [
                        qsTr("%n concepts", "", conceptList.count),
                        qsTr("%n highlights", "", summary.highlightCount),
                        qsTr("%n transcripts", "", summary.transcribedCount)
                    ]
                    Text {
                        required property string modelData
                        text: modelData
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(12.5)
                        font.weight: Font.Medium
                        font.letterSpacing: 0.5
                        color: Tokens.inkTertiary
                        textFormat: Text.PlainText
                    }
                }
            }

            RowLayout {
                objectName: "conceptRow"
                visible: conceptList.count > 0
                Layout.fillWidth: true
                Layout.topMargin: 24
                spacing: 18

                Item {
                    id: conceptCard
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: cardColumn.implicitHeight + 48

                    GlassBackground {
                        overBackdrop: true
                        variant: "panel"
                        anchors.fill: parent
                    }
                    ColumnLayout {
                        id: cardColumn
                        anchors.fill: parent
                        anchors.margins: 24
                        spacing: 0

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.bottomMargin: 14
                            ColumnLayout {
                                Layout.alignment: Qt.AlignBottom
                                spacing: 6
                                EyebrowText {
                                    text: page.mode === "galaxy" ? qsTr("Concept galaxy") : qsTr("Concept timeline")
                                }
                                Text {
                                    text: page.mode === "galaxy" ? qsTr("How ideas cluster across your listening")
                                                                 : qsTr("When ideas appeared")
                                    font.family: Tokens.serif
                                    font.pointSize: Tokens.pt(22)
                                    font.weight: Font.Medium
                                    color: Tokens.inkPrimary
                                    textFormat: Text.PlainText
                                }
                            }
                            Item { Layout.fillWidth: true }
                            RowLayout {
                                Layout.alignment: Qt.AlignBottom
                                spacing: 14
                                ClusterLegend {
                                    objectName: "legend"
                                    visible: page.selected === ""
                                    clusters: summary.visibleClusters
                                }
                                PillBar {
                                    objectName: "modeSwitch"
                                    items: [
                                        { value: "galaxy", label: qsTr("Galaxy") },
                                        { value: "timeline", label: qsTr("Timeline") }
                                    ]
                                    selection: page.mode
                                    onPicked: value => page.mode = value
                                }
                            }
                        }

                        // Each view is built anew when its mode is chosen, so the map opens at the user factor 1.
                        // The views come and go inside a plain item, which the layout keeps.
                        Item {
                            id: viewArea
                            Layout.fillWidth: true
                            implicitHeight: childrenRect.height
                            Repeater {
                                model: page.mode === "galaxy" ? 1 : 0
                                Galaxy {
                                    objectName: "galaxy"
                                    width: viewArea.width
                                    height: implicitHeight
                                    concepts: conceptList
                                    selected: page.selected
                                    onPicked: name => page.toggle(name)
                                }
                            }
                            Repeater {
                                model: page.mode === "timeline" ? 1 : 0
                                Timeline {
                                    objectName: "timeline"
                                    width: viewArea.width
                                    height: implicitHeight
                                    concepts: conceptList
                                    episodes: episodeList
                                    clusters: summary.visibleClusters
                                    selected: page.selected
                                    onPicked: name => page.toggle(name)
                                }
                            }
                        }
                    }
                }

                // Built when a concept is selected and dropped when the selection is cleared, so each opening
                // starts afresh; while it stays open it follows the selection.
                Item {
                    id: drawerArea
                    visible: page.selectedConcept !== null
                    Layout.preferredWidth: 380
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: childrenRect.height
                    Repeater {
                        model: page.selectedConcept !== null ? 1 : 0
                        ConceptDrawer {
                            objectName: "drawer"
                            width: drawerArea.width
                            height: implicitHeight
                            env: page.env
                            concept: page.selectedConcept
                            onClosed: page.selected = ""
                        }
                    }
                }
            }

            RowLayout {
                objectName: "cardRow"
                visible: conceptList.count > 0
                Layout.fillWidth: true
                Layout.topMargin: 18
                spacing: 18
                HighlightsCard {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    env: page.env
                    total: summary.highlightCount
                }
                InsightsCard {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    accent: page.accent
                    insights: summary.insights
                    onOpened: name => page.selected = name
                }
            }

            Item { Layout.preferredHeight: 140 }
        }
    }
}
