pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The transcript: a lazily built list of the stored lines (or, while an on-device transcription runs,
// of the lines decoded so far) that marks the line being spoken and keeps it in the middle, unless the
// user scrolled in the last 5 s. While a transcription runs, a banner above and placeholder rows below.
Item {
    id: tab
    required property ViewEnvironment env
    required property Episode episode
    required property EpisodeInsight insight
    required property var transcription // TranscribeJob or null
    // The tab is on screen: only then does the list follow playback.
    property bool shown: false
    signal transcribeAsked()

    readonly property bool running: transcription !== null && transcription.running
    readonly property bool streams: live.streams
    readonly property alias follower: follower
    readonly property alias list: list

    TranscriptLinesModel {
        id: stored
        context: tab.env.modelContext
        episodeId: tab.episode.id
    }
    StreamingLinesModel {
        id: live
        transcribes: tab.env.transcribes
        episodeId: tab.episode.id
    }
    TranscriptFollower {
        id: follower
        store: tab.env.store
        episodeId: tab.episode.id
        lines: stored
        streaming: live
        active: tab.shown
        onScrollRequested: index => {
            if (index < list.count)
                list.positionViewAtIndex(index, ListView.Center);
        }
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

        TranscribingBanner {
            objectName: "transcribingBanner"
            visible: tab.running
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.bottomMargin: 16
            stage: tab.transcription ? tab.transcription.stage : TranscribeJob.FetchingAudio
            progress: tab.transcription ? tab.transcription.overallProgress : 0
            modelLabel: tab.transcription ? tab.transcription.modelLabel : ""
            accent: tab.env.brandAccent
        }

        ListView {
            id: list
            objectName: "transcriptList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumHeight: tab.running ? contentHeight + topMargin + bottomMargin : Number.POSITIVE_INFINITY
            Layout.topMargin: tab.running ? 0 : 24
            clip: true
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: tab.streams ? live : stored
            onMovementStarted: follower.userScrolled()
            delegate: TranscriptRow {
                required property int index
                required property real t
                required property var model
                width: ListView.view.width
                accent: tab.env.brandAccent
                time: t
                speaker: model.speaker
                lineText: model.text
                isActive: index === follower.activeIndex
                onClicked: tab.env.store.playFrom(tab.episode, t, true)
                onSaveHighlight: tab.env.store.saveHighlight(tab.episode, t, lineText)
            }
        }

        Column {
            objectName: "transcriptPlaceholders"
            visible: tab.running && list.count < live.expected || tab.running && list.count === 0
            Layout.fillWidth: true
            Layout.topMargin: list.count === 0 ? 16 : 6
            Repeater {
                model: list.count === 0 ? 4 : 2
                TranscriptLineSkeleton { width: parent.width }
            }
        }
        Item {
            visible: tab.running
            Layout.fillHeight: true
        }
    }
}
