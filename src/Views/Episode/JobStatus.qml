import QtQuick
import QtQuick.Layouts
import Tuvo

// The one status row under the header's actions: the transcription job's progress, else the download's,
// else what was downloaded, else nothing. A failed job shows its message with "Retry".
ColumnLayout {
    id: status
    required property Episode episode
    required property color accent
    // The episode's TranscribeJob and DownloadJob, or null.
    required property var transcription
    required property var download
    signal retryTranscription()
    signal retryDownload()

    readonly property string stageLabel: {
        if (!transcription)
            return "";
        switch (transcription.stage) {
        case TranscribeJob.FetchingAudio: return qsTr("Fetching audio…");
        case TranscribeJob.LoadingModel: return qsTr("Loading model…");
        case TranscribeJob.DownloadingModel: return qsTr("Downloading model…");
        case TranscribeJob.Transcribing: return qsTr("Transcribing…");
        }
        return qsTr("Finalizing…");
    }

    spacing: 6
    visible: transcription || download || episode.downloaded

    component MetaText: Text {
        font.family: Tokens.mono
        font.pointSize: Tokens.pt(11)
        font.weight: Font.Medium
        color: Tokens.inkTertiary
        textFormat: Text.PlainText
    }
    component ErrorLine: RowLayout {
        id: line
        property string message
        signal retry()
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        Icon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            name: "exclamationmark.triangle.fill"
            size: 11
            color: Tokens.dangerPrimary
        }
        Text {
            objectName: "jobError"
            Layout.fillWidth: true
            text: Fmt.bounded(line.message)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            lineHeight: 1.15
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(12)
            color: Tokens.dangerPrimary
            textFormat: Text.PlainText
        }
        GhostSmallButtonStyle {
            objectName: "retryButton"
            symbol: "arrow.clockwise"
            text: qsTr("Retry")
            onClicked: line.retry()
        }
    }

    // Transcription.
    RowLayout {
        visible: status.transcription !== null && status.transcription.running
        Layout.fillWidth: true
        spacing: 8
        MetaText {
            text: status.stageLabel
            color: Tokens.inkSecondary
        }
        Item { Layout.fillWidth: true }
        MetaText {
            objectName: "transcriptionPercent"
            text: status.transcription ? TransferText.percent(status.transcription.overallProgress) + "%" : ""
        }
    }
    JobBar {
        visible: status.transcription !== null && status.transcription.running
        Layout.fillWidth: true
        accent: status.accent
        fraction: status.transcription ? status.transcription.overallProgress : 0
    }
    ErrorLine {
        visible: status.transcription !== null && status.transcription.error !== ""
        message: status.transcription ? status.transcription.error : ""
        onRetry: status.retryTranscription()
    }

    // Download, when no transcription job is shown.
    RowLayout {
        visible: !status.transcription && status.download !== null
        Layout.fillWidth: true
        spacing: 8
        MetaText {
            objectName: "downloadLeft"
            text: status.download ? TransferText.downloadLeft(status.download.loaded, status.download.total) : ""
        }
        Item { Layout.fillWidth: true }
        MetaText {
            text: status.download
                  ? TransferText.downloadRight(status.download.loaded, status.download.total, status.download.startedAt)
                  : ""
        }
    }
    JobBar {
        visible: !status.transcription && status.download !== null
        Layout.fillWidth: true
        accent: status.accent
        fraction: status.download ? TransferText.fraction(status.download.loaded, status.download.total) : 0
    }
    ErrorLine {
        visible: !status.transcription && status.download !== null && status.download.error !== ""
        message: status.download ? status.download.error : ""
        onRetry: status.retryDownload()
    }

    // What was downloaded.
    RowLayout {
        visible: !status.transcription && !status.download && status.episode.downloaded
        Layout.fillWidth: true
        spacing: 8
        MetaText {
            objectName: "downloadedSize"
            text: {
                const size = Number(status.episode.audioSize);
                return qsTr("downloaded · %1").arg(size >= 1 ? (size / 1048576).toFixed(1) + " MB" : "—");
            }
        }
        Item { Layout.fillWidth: true }
        MetaText { text: Fmt.dur(status.episode.duration) }
    }
}
