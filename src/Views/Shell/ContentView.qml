import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Tuvo
import "AppViews.js" as AppViews

// The content of the window: the bloom backdrop behind everything, the sidebar on its glass panel, the
// page of the current destination with the player dock at its bottom, the toasts, and the update chip
// with its alert.
Item {
    id: root
    property var store: null
    property var updater: null
    property var downloads: null
    property var transcribes: null
    property var taskCenter: null
    property var modelContext: null
    // The subscribed shows for the sidebar, read again after every save.
    property var shows: []

    property bool showingUpdateAlert: false

    readonly property alias backdrop: bloom
    // The backdrop blurred once, for every glass panel to show the part behind it.
    readonly property alias blurredBackdrop: blurredBloom
    readonly property alias environment: environment
    readonly property var view: store ? store.view : null
    readonly property string viewIdentifier: AppViews.identifier(view)
    readonly property Item page: stack.currentItem
    readonly property var settings: store ? store.settings : null
    readonly property var offer: updater && updater.hasUpdate
                                 ? { version: updater.version, releaseNotes: updater.releaseNotes } : null
    readonly property var knownLanguages: ["auto", "en", "zh-Hans", "ja", "es", "fr", "de"]
    readonly property string appLanguage: settings && knownLanguages.indexOf(settings.appLanguage) >= 0
                                          ? settings.appLanguage : "auto"

    // The page built for each destination; a destination without one shows an empty page with its title.
    property var pages: ({
        "show": { url: "", title: "Show", argument: "showId" },
        "episode": { url: "", title: "Episode", argument: "episodeId" },
        "search": { url: "", title: "Search", argument: "query" },
        "listenNow": { url: "", title: "Listen Now" },
        "browse": { url: "", title: "Browse" },
        "library": { url: "", title: "Library" },
        "knowledge": { url: "", title: "Knowledge" },
        "settings": { url: "", title: "Settings" }
    })
    readonly property string dockUrl: ""

    ShowsModel {
        id: showsModel
        context: root.modelContext
        function collect() {
            const list = [];
            for (let i = 0; i < count; ++i)
                list.push(get(i));
            root.shows = list;
        }
        onModelReset: collect()
        onRowsInserted: collect()
        onRowsRemoved: collect()
        onRowsMoved: collect()
    }

    // The queued episodes' ids as a set, for rows to look themselves up in constant time.
    QueueModel {
        id: queueModel
        context: root.modelContext
    }

    onAppLanguageChanged: L10n.setLanguageFromSetting(appLanguage)

    ViewEnvironment {
        id: environment
        store: root.store
        downloads: root.downloads
        transcribes: root.transcribes
        updater: root.updater
        taskCenter: root.taskCenter
        modelContext: root.modelContext
        brandAccent: root.settings ? Fmt.color(root.settings.accentHex) : Tokens.brandOrange
        appLanguage: root.appLanguage
        locale: L10n.locale
        queueIDs: {
            const ids = {};
            for (const id of queueModel.episodeIds)
                ids[id] = true;
            return ids;
        }
    }

    function showPage(transition) {
        const kind = AppViews.kindOf(view);
        const entry = pages[kind] || pages.listenNow;
        const properties = { env: environment };
        if (entry.url === "")
            properties.title = environment.tr(entry.title);
        else if (entry.argument)
            properties[entry.argument] = AppViews.payloadOf(view);
        stack.replace(null, entry.url === "" ? emptyPage : entry.url, properties, transition);
        shownIdentifier = AppViews.identifier(view);
    }
    // The identity of the page on screen.
    property string shownIdentifier

    onViewIdentifierChanged: showPage(StackView.ReplaceTransition)
    // Within one identity a page only receives its new argument: typing keeps the search page.
    onViewChanged: {
        const entry = pages[AppViews.kindOf(view)];
        if (entry && entry.argument && entry.url !== "" && stack.currentItem
                && shownIdentifier === AppViews.identifier(view))
            stack.currentItem[entry.argument] = AppViews.payloadOf(view);
    }
    Component.onCompleted: {
        L10n.setLanguageFromSetting(appLanguage);
        showPage(StackView.Immediate);
    }

    Component {
        id: emptyPage
        EmptyPage {}
    }

    BloomBackdrop {
        id: bloom
        anchors.fill: parent
        accent: environment.brandAccent
        strength: root.settings ? root.settings.bloomStrength : 0.85
        secondary: root.settings ? root.settings.showSecondaryBloom : true
    }

    FastBlur {
        id: blurredBloom
        visible: false
        anchors.fill: bloom
        source: GraphicsInfo.api !== GraphicsInfo.Software && GraphicsInfo.api !== GraphicsInfo.Unknown ? bloom : null
        radius: 48
    }

    WindowDragArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 12
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 12
        spacing: 12

        Item {
            Layout.fillHeight: true
            Layout.bottomMargin: 12
            implicitWidth: sidebar.implicitWidth
            GlassBackground {
                anchors.fill: parent
                variant: "sidebar"
            }
            Sidebar {
                id: sidebar
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                env: environment
                shows: root.shows
            }
            WindowButtons {
                x: 10
                y: 10
            }
        }

        Item {
            id: pageArea
            Layout.fillWidth: true
            Layout.fillHeight: true

            StackView {
                id: stack
                objectName: "pageStack"
                anchors.fill: parent
                clip: true
                replaceEnter: Transition {
                    ParallelAnimation {
                        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutQuad }
                        NumberAnimation { property: "y"; from: 4; to: 0; duration: 220; easing.type: Easing.OutQuad }
                    }
                }
                replaceExit: Transition {
                    NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 220; easing.type: Easing.OutQuad }
                }
            }

            Loader {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                active: root.dockUrl !== ""
                source: root.dockUrl
                onLoaded: item.env = environment
            }
        }
    }

    Column {
        objectName: "toastStack"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 100
        spacing: 8
        Repeater {
            model: root.store ? root.store.toasts : []
            Item {
                required property var modelData
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                implicitWidth: toastText.width + 32
                implicitHeight: toastText.height + 20
                SoftShadow { shapeRadius: 10; shadowRadius: 24; offsetY: 8; shadowOpacity: 0.2 }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: Tokens.inkOnPaper
                }
                Text {
                    id: toastText
                    objectName: "toastText"
                    anchors.centerIn: parent
                    // Long messages (a feed's error text) wrap instead of running off the window.
                    width: Math.min(implicitWidth, 560)
                    wrapMode: Text.Wrap
                    text: modelData.message
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(12.5)
                    font.weight: Font.Medium
                    color: "white"
                    textFormat: Text.PlainText
                }
            }
        }
    }

    StoreDamageNotice {
        objectName: "storeDamageNotice"
        anchors.top: parent.top
        anchors.topMargin: 14
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 48, 640)
        message: root.modelContext ? root.modelContext.damage : ""
    }

    UpdateChip {
        id: chip
        objectName: "updateChip"
        anchors.right: parent.right
        anchors.rightMargin: 18
        y: root.offer ? 14 : -height - 10
        opacity: root.offer ? 1 : 0
        visible: opacity > 0
        version: root.offer ? root.offer.version : ""
        availableText: environment.tr("available")
        onClicked: root.showingUpdateAlert = true
        Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
    }

    UpdateAlert {
        id: alert
        objectName: "updateAlert"
        updater: root.updater
        offer: root.offer
        tr: environment.tr
        visible: root.showingUpdateAlert && root.offer !== null
        onClosed: root.showingUpdateAlert = false
    }
}
