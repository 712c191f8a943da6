import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Tuvo

// The episode's identity (cover, show and date, title) and its four actions: play, download, transcribe
// and share; under them the one-time model picker when it is open and the status of the episode's jobs.
RowLayout {
    id: header
    required property ViewEnvironment env
    required property Episode episode
    required property Show show
    required property EpisodeInsight insight
    required property TranscribeJob transcription
    required property DownloadJob download
    required property bool playing
    required property bool pickingModel
    required property string pickerSelection
    signal pickerSelected(string modelId)
    signal pickerClosed()
    signal transcribeTapped()
    signal transcribeStarted()
    signal removeDownloadAsked()

    readonly property bool downloading: download !== null && download.running
    readonly property bool transcribing: transcription !== null && transcription.running
    readonly property url shareLink: ShareExport.shareURL(episode)
    readonly property bool hasLines: episode.transcriptLineCount > 0

    spacing: 22

    CoverView {
        Layout.alignment: Qt.AlignTop
        artworkUrl: header.show.artworkUrl
        title: header.show.title
        size: 140
        radius: 18
        playing: header.playing
    }

    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: true
        spacing: 0

        EyebrowText {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            elide: Text.ElideRight
            text: Fmt.label(header.show.title) + " · " + Fmt.date(header.episode.pubDate)
        }
        Text {
            objectName: "episodeTitle"
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            text: Fmt.label(header.episode.title)
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(30)
            font.weight: Font.Medium
            color: Tokens.inkPrimary
            textFormat: Text.PlainText
        }

        RowLayout {
            Layout.bottomMargin: 16
            spacing: 8
            PrimaryButtonStyle {
                objectName: "playButton"
                Layout.minimumWidth: 78
                symbol: header.playing ? "pause.fill" : "play.fill"
                // Played through, it starts from the beginning: it offers no resuming.
                text: header.playing ? qsTr("Pause")
                                     : header.episode.playedThrough ? qsTr("Replay")
                                     : header.episode.played > 0 ? qsTr("Resume") : qsTr("Play")
                onClicked: header.env.store.togglePlay(header.episode)
            }
            GhostButtonStyle {
                objectName: "downloadButton"
                Layout.minimumWidth: 130
                // The transcription fetches the audio itself while in that stage.
                enabled: !(header.transcription !== null && header.transcription.stage === TranscribeJob.FetchingAudio)
                symbol: header.episode.downloaded ? "checkmark.circle.fill" : header.downloading ? "" : "arrow.down.circle"
                symbolColor: header.episode.downloaded ? Tokens.successPrimary : Tokens.inkPrimary
                text: {
                    if (header.episode.downloaded)
                        return qsTr("Downloaded");
                    if (!header.downloading)
                        return qsTr("Download");
                    const p = TransferText.percent(header.download.progress);
                    return p < 1 ? qsTr("Cancel") : qsTr("Cancel · %1%").arg(p);
                }
                onClicked: {
                    if (header.downloading)
                        header.env.downloads.cancel(header.episode.id);
                    else if (header.episode.downloaded)
                        header.removeDownloadAsked();
                    else
                        header.env.downloads.startDownload(header.episode);
                }
            }
            GhostButtonStyle {
                id: transcribeButton
                objectName: "transcribeButton"
                Layout.minimumWidth: 130
                symbol: header.transcribing && !header.episode.transcribed ? "" : "text.alignleft"
                labelColor: header.episode.transcribed ? Tokens.successPrimary : Tokens.inkPrimary
                // Room for the pulsing dot in front of the stage.
                leftPadding: header.transcribing && !header.episode.transcribed ? 28 : 14
                text: {
                    if (header.episode.transcribed)
                        return qsTr("Transcribed");
                    return header.transcribing ? qsTr(header.transcription.label) : qsTr("Transcribe");
                }
                onClicked: {
                    if (header.transcribing)
                        header.env.transcribes.cancel(header.episode.id);
                    else
                        header.transcribeTapped();
                }
                DotPulse {
                    visible: header.transcribing && !header.episode.transcribed
                    anchors.verticalCenter: parent.verticalCenter
                    x: parent.leftPadding - width - 7
                    accent: header.env.brandAccent
                }
            }
            GhostButtonStyle {
                id: shareButton
                objectName: "shareButton"
                Layout.minimumWidth: 80
                symbol: "square.and.arrow.up"
                text: qsTr("Share")
                onClicked: header.openShareMenu()
            }
            Item { Layout.fillWidth: true }
        }

        ColumnLayout {
            visible: header.pickingModel
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            Item {
                Layout.fillWidth: true
                implicitHeight: picker.implicitHeight + 32
                GlassBackground {
                    anchors.fill: parent
                    variant: "deep"
                }
                Loader {
                    id: picker
                    x: 16
                    y: 16
                    width: parent.width - 32
                    active: header.pickingModel
                    sourceComponent: ModelPickerCard {
                        accent: header.env.brandAccent
                        selection: header.pickerSelection
                        onPicked: modelId => header.pickerSelected(modelId)
                        onClosed: header.pickerClosed()
                        onUseCloud: header.transcribeWith("")
                        onDownloadAndGo: header.transcribeWith(header.pickerSelection)
                    }
                }
            }
        }

        JobStatus {
            objectName: "jobStatus"
            Layout.fillWidth: true
            episode: header.episode
            accent: header.env.brandAccent
            transcription: header.transcription
            download: header.download
            onRetryTranscription: header.transcribeTapped()
            onRetryDownload: header.env.downloads.startDownload(header.episode)
        }
    }

    Menu {
        id: shareMenu
        objectName: "shareMenu"
        SymbolMenuItem {
            objectName: "copyLink"
            text: qsTr("Copy link")
            symbol: "link"
            enabled: header.shareLink.toString() !== ""
            onTriggered: {
                ShareExport.copyLinkToPasteboard(header.episode);
                header.env.store.toast(qsTr("Link copied"));
            }
        }
        SymbolMenuItem {
            objectName: "copyMarkdown"
            text: qsTr("Copy as Markdown")
            symbol: "doc.on.clipboard"
            onTriggered: {
                ShareExport.copyMarkdownToPasteboard(header.episode);
                header.env.store.toast(qsTr("Markdown copied"));
            }
        }
        MenuSeparator {}
        SymbolMenuItem {
            objectName: "shareByMail"
            // The desktop's stand-in for a share sheet: a new mail with the share texts.
            text: qsTr("Share by mail…")
            symbol: "square.and.arrow.up"
            enabled: header.shareLink.toString() !== ""
            onTriggered: Qt.openUrlExternally(ShareExport.shareMailURL(header.episode))
        }
        MenuSeparator {}
        MenuItem {
            enabled: false
            text: qsTr("Export transcript")
        }
        SymbolMenuItem {
            objectName: "exportPlainText"
            text: qsTr("Plain text (.txt)")
            symbol: "doc.plaintext"
            enabled: header.hasLines
            onTriggered: header.exportAs(ShareExport.PlainText)
        }
        SymbolMenuItem {
            objectName: "exportMarkdown"
            text: qsTr("Markdown (.md)")
            symbol: "doc.text"
            enabled: header.hasLines
            onTriggered: header.exportAs(ShareExport.Markdown)
        }
        SymbolMenuItem {
            objectName: "exportSrt"
            text: qsTr("Subtitle (.srt)")
            symbol: "captions.bubble"
            enabled: header.hasLines
            onTriggered: header.exportAs(ShareExport.Srt)
        }
    }

    // The picker's two ways out, saved before the transcription starts: the on-device `modelId`, or the
    // cloud engine when it is empty.
    function transcribeWith(modelId) {
        pickerClosed();
        env.store.chooseTranscription(modelId);
        if (env.transcribes.startTranscribe(episode))
            transcribeStarted();
    }

    function openShareMenu() {
        shareMenu.popup(shareButton, 0, shareButton.height + 4);
    }

    property int exportFormat: ShareExport.PlainText
    // The name field of the built-in save dialog, which stands in where the desktop offers no dialog of
    // its own (null under a desktop's dialog), and what the user last typed into it. The dialog turns a
    // typed name into a file address without decoding rules of its own ("%2F" would become "/"), so the
    // typed text counts until the dialog names a file itself, by the proposal or a click in its list.
    property Item nameField: null
    property string typedName
    function exportAs(format) {
        exportFormat = format;
        saveDialog.nameFilters = [ShareExport.nameFilter(format)];
        saveDialog.currentFolder = ShareExport.saveFolder();
        saveDialog.selectedFile = ShareExport.proposedFile(saveDialog.currentFolder, episode, format);
        saveDialog.open();
        nameField = shownItemNamed(Overlay.overlay, "fileNameTextField");
    }
    function shownItemNamed(item, name) {
        if (item.objectName === name && item.visible)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = shownItemNamed(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }
    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: qsTr("Save")
        onSelectedFileChanged: {
            if (selectedFile.toString().startsWith("file:"))
                header.typedName = "";
        }
        onAccepted: ShareExport.exportTranscript(header.episode, header.exportFormat,
                                                 ShareExport.chosenFile(currentFolder, header.typedName, selectedFile,
                                                                        header.exportFormat))
    }
    Connections {
        target: header.nameField
        function onTextEdited() { header.typedName = header.nameField.text; }
        function onAccepted() { saveDialog.accept(); }
    }
    Connections {
        target: ShareExport
        function onExportFailed(message) { header.env.store.toast(message); }
    }
}
