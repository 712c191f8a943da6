import QtQuick
import QtQuick.Layouts
import Tuvo

// The one status row under the header's actions: the transcription job's progress, else the download's,
// else what was downloaded, else nothing. A failed job shows its message with "Retry".
ColumnLayout {
    id: status
    required property Episode episode
    required property color accent
    // The episode's jobs, or null.
    required property TranscribeJob transcription
    required property DownloadJob download
    signal retryTranscription()
    signal retryDownload()

    spacing: 6
    visible: transcription || download || episode.downloaded

    component MetaText: Text {
        font.family: Tokens.mono
        font.pointSize: Tokens.pt(11)
        font.weight: Font.Medium
        color: Tokens.inkTertiary
        textFormat: Text.PlainText
    }
    // Transcription.
    RowLayout {
        visible: status.transcription !== null && status.transcription.running
        Layout.fillWidth: true
        spacing: 8
        MetaText {
            text: status.transcription ? qsTr(status.transcription.label) : ""
            color: Tokens.inkSecondary
        }
        Item { Layout.fillWidth: true }
        MetaText {
            objectName: "transcriptionPercent"
            text: status.transcription ? TransferText.percent(status.transcription.progress) + "%" : ""
        }
    }
    JobBar {
        visible: status.transcription !== null && status.transcription.running
        Layout.fillWidth: true
        accent: status.accent
        fraction: status.transcription ? status.transcription.progress : 0
    }
    ErrorLine {
        objectName: "transcriptionError"
        visible: status.transcription !== null && status.transcription.error !== ""
        Layout.fillWidth: true
        Layout.topMargin: 4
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
            text: status.download ? status.download.leftText : ""
        }
        Item { Layout.fillWidth: true }
        MetaText {
            objectName: "downloadRight"
            text: status.download ? status.download.rightText : ""
        }
    }
    JobBar {
        visible: !status.transcription && status.download !== null
        Layout.fillWidth: true
        accent: status.accent
        fraction: status.download ? status.download.progress : 0
    }
    ErrorLine {
        objectName: "downloadError"
        visible: !status.transcription && status.download !== null && status.download.error !== ""
        Layout.fillWidth: true
        Layout.topMargin: 4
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
