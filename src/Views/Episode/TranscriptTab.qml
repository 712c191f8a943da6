pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The transcript: a lazily built list of the stored lines, or while a transcription runs (or has left
// live lines behind) of the lines decoded so far, that marks the line being spoken and keeps it in the
// middle, or else keeps the newest line streamed in sight, unless the user scrolled in the last 5 s. A
// running transcription hides the stored lines until the new ones are stored, and heads the list with its
// banner.
Item {
    id: tab
    required property ViewEnvironment env
    required property Episode episode
    required property EpisodeInsight insight
    required property TranscribeJob transcription
    // The tab is on screen: only then does the list follow playback.
    property bool shown: false
    signal transcribeAsked()

    readonly property bool running: transcription !== null && transcription.running
    readonly property alias follower: follower
    readonly property alias list: list

    TranscriptLinesModel {
        id: stored
        context: tab.env.modelContext
        episodeId: tab.episode.id
    }
    TranscriptRowsModel {
        id: rows
        // The row at the top of the list when its rows were last replaced wholesale (the stored lines
        // replacing the live ones as a run ends), which is brought back to the top afterwards, so the
        // reader keeps their place.
        property int topRow: -1
        stored: stored
        job: tab.transcription
        onModelAboutToBeReset: topRow = list.count > 0 ? list.indexAt(list.width / 2, list.contentY + 1) : -1
        onModelReset: {
            if (topRow > 0)
                Qt.callLater(() => list.positionViewAtIndex(Math.min(topRow, list.count - 1), ListView.Beginning));
        }
    }
    TranscriptFollower {
        id: follower
        store: tab.env.store
        episodeId: tab.episode.id
        lines: stored
        job: tab.transcription
        active: tab.shown
        onScrollRequested: index => {
            if (index < list.count)
                list.positionViewAtIndex(index, ListView.Center);
        }
        onNewestRequested: list.positionViewAtEnd()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 0

        ColumnLayout {
            objectName: "transcriptEmpty"
            visible: stored.count === 0 && !tab.running
            Layout.fillWidth: true
            Layout.margins: 36
            spacing: 18
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("No transcript yet. Generate one to enable AI summaries, search, and concept extraction.")
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(16)
                font.weight: Font.Medium
                font.italic: true
                color: Tokens.inkTertiary
                textFormat: Text.PlainText
            }
            PrimaryButtonStyle {
                objectName: "transcribeThisEpisode"
                Layout.alignment: Qt.AlignHCenter
                symbol: "text.alignleft"
                text: qsTr("Transcribe this episode")
                onClicked: tab.transcribeAsked()
            }
        }

        TranscriptList {
            id: list
            objectName: "transcriptList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            job: tab.transcription
            accent: tab.env.brandAccent
            model: rows
            onMovementStarted: follower.userScrolled()
            delegate: TranscriptRow {
                required property int index
                required property real t
                required property var model
                width: ListView.view.width
                timeWidth: list.timeWidth
                accent: tab.env.brandAccent
                time: t
                speaker: model.speaker
                lineText: model.text
                isActive: index === follower.activeIndex
                onClicked: tab.env.store.playFrom(tab.episode, t, true)
                onSaveHighlight: tab.env.store.saveHighlight(tab.episode, t, lineText)
            }
        }
    }
}
