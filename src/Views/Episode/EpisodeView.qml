import QtQuick
import QtQuick.Layouts
import Tuvo

// The page of one stored episode: its header with the actions on top, and below it two columns of the
// same height, the tabs card (description, transcript, highlights) and the AI inspector. The columns share
// what the window leaves them; only when that is not enough (a small window, a long title) does the page
// scroll, so its bottom can always be brought above the dock.
Item {
    id: page
    required property ViewEnvironment env
    property string episodeId

    readonly property AppStore store: env.store
    readonly property Episode episode: lookup.episode
    readonly property Show show: episode ? episode.show : null
    readonly property EpisodeInsight insight: store.insight(episodeId)
    readonly property bool playing: store.player.currentEpisodeID === episodeId && store.player.isPlaying
    // Both columns: what the page leaves below the header, but never under 420 points.
    readonly property real tabContentHeight: isFinite(height) ? Math.max(height - 300 - 110, 420) : 420
    // Room below the columns: the dock's, while the player holds an episode.
    readonly property real bottomRoom: store.player.currentEpisodeID !== "" ? 140 : 32
    readonly property alias scroll: scroll
    // The page's own state: the left card's tab and the one-time model picker.
    property string tab: "description"
    property string aiTab: "summary"
    property bool pickingModel: false
    property string pickerSelection

    EpisodeLookup {
        id: lookup
        context: page.env.modelContext
        episodeId: page.episodeId
    }
    EpisodeJobs {
        id: jobs
        downloads: page.env.downloads
        transcribes: page.env.transcribes
        episodeId: page.episodeId
    }

    // The screen's one way of starting a transcription; the header's button may ask for a model first.
    function startTranscribe() {
        if (env.transcribes.startTranscribe(episode))
            tab = "transcript";
    }
    function handleTranscribeTap() {
        if (store.settings.modelPickNeeded) {
            pickerSelection = store.settings.localModelId;
            pickingModel = true;
        } else {
            startTranscribe();
        }
    }

    Component.onCompleted: if (episode && episode.transcriptLineCount > 0) tab = "transcript"

    Flickable {
        id: scroll
        objectName: "episodeScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.item ? content.y + content.height + page.bottomRoom : height
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Clickable {
            id: backButton
            objectName: "backButton"
            x: 32
            y: 12
            z: 2
            text: qsTr("Back")
            focusRadius: 8
            leftPadding: 12
            rightPadding: 12
            topPadding: 7
            bottomPadding: 7
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: page.store.back()
            contentItem: Row {
                spacing: 5
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    size: 11
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: backButton.text
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(12.5)
                    font.weight: Font.Medium
                    color: Tokens.inkSecondary
                    textFormat: Text.PlainText
                }
            }
            background: GlassBackground { variant: "chip" }
        }

        Text {
            objectName: "notFound"
            visible: !page.episode || !page.show
            x: 32
            y: 8 + 32 + 32
            text: qsTr("Episode not found.")
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(16)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }

        Loader {
            id: content
            active: page.episode !== null && page.show !== null
            x: 32
            y: 8 + 32 + 8
            width: Math.min(page.width - 64, 1240)
            sourceComponent: ColumnLayout {
                function openShareMenu() { headerCard.openShareMenu(); }
                spacing: 16

                Item {
                    Layout.fillWidth: true
                    implicitHeight: headerCard.implicitHeight + 48
                    GlassBackground {
                        overBackdrop: true
                        anchors.fill: parent
                        variant: "panel"
                    }
                    EpisodeHeader {
                        id: headerCard
                        x: 24
                        y: 24
                        width: parent.width - 48
                        env: page.env
                        episode: page.episode
                        show: page.show
                        insight: page.insight
                        transcription: jobs.transcription
                        download: jobs.download
                        playing: page.playing
                        pickingModel: page.pickingModel
                        pickerSelection: page.pickerSelection
                        onPickerSelected: modelId => page.pickerSelection = modelId
                        onPickerClosed: page.pickingModel = false
                        onTranscribeTapped: page.handleTranscribeTap()
                        onTranscribeStarted: page.tab = "transcript"
                        onRemoveDownloadAsked: removeDownloadDialog.open()
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 20
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: page.tabContentHeight
                        GlassBackground {
                            overBackdrop: true
                            anchors.fill: parent
                            variant: "panel"
                        }
                        EpisodeTabsCard {
                            anchors.fill: parent
                            env: page.env
                            episode: page.episode
                            insight: page.insight
                            transcription: jobs.transcription
                            tab: page.tab
                            onTabPicked: value => page.tab = value
                            onDeleteTranscriptAsked: deleteTranscriptDialog.open()
                            onTranscribeAsked: page.startTranscribe()
                        }
                    }
                    // 380 wide, narrower in a small window so the transcript beside it keeps room.
                    Item {
                        Layout.preferredWidth: Math.min(380, Math.max(300, parent.width * 0.4))
                        Layout.preferredHeight: page.tabContentHeight
                        GlassBackground {
                            overBackdrop: true
                            anchors.fill: parent
                            variant: "panel"
                        }
                        AIInspector {
                            objectName: "aiInspector"
                            anchors.fill: parent
                            anchors.margins: 22
                            env: page.env
                            episode: page.episode
                            insight: page.insight
                            aiTab: page.aiTab
                            onAiTabPicked: value => page.aiTab = value
                        }
                    }
                }
            }
        }
    }
    ScrollThumb {
        flickable: scroll
    }

    function openShareMenu() {
        if (content.item)
            content.item.openShareMenu();
    }

    ConfirmDialog {
        id: deleteTranscriptDialog
        objectName: "deleteTranscriptDialog"
        title: qsTr("Delete transcript?")
        message: qsTr("AI summaries will be cleared too.")
        actionText: qsTr("Delete")
        onConfirmed: {
            if (!page.episode)
                return;
            const error = page.store.deleteTranscript(page.episode);
            if (error !== "")
                page.store.toast(qsTr("Couldn't delete the transcript: %1").arg(error));
        }
    }
    ConfirmDialog {
        id: removeDownloadDialog
        objectName: "removeDownloadDialog"
        title: qsTr("Remove downloaded audio?")
        actionText: qsTr("Remove")
        onConfirmed: {
            if (!page.episode)
                return;
            const error = page.env.downloads.removeDownload(page.episode);
            page.store.toast(error === "" ? qsTr("Download removed") : error);
        }
    }
}
