pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo
import "FocusReveal.js" as FocusReveal
import "PageFocus.js" as PageFocus

// The content of the window: the bloom backdrop behind everything, the sidebar on its glass panel, the
// page of the current destination with the player dock at its bottom, the toasts, and the update chip
// with its alert.
Item {
    id: root
    required property AppStore store
    required property UpdateChecker updater
    required property DownloadStore downloads
    required property TranscribeStore transcribes
    required property TaskCenter taskCenter
    required property ModelContext modelContext

    property bool showingUpdateAlert: false

    // What the glass panels show behind them. Its glows are wide, soft gradients already: blurred they
    // look the same, so the panels sample it as it is drawn.
    readonly property alias backdrop: bloom
    readonly property alias environment: environment
    readonly property appView view: store.view
    readonly property string viewIdentifier: identifier(view)
    readonly property Item page: stack.currentItem
    // The player dock, once loaded.
    readonly property Item dock: dockLoader.item
    readonly property appSettings settings: store.settings
    readonly property string appLanguage: L10n.languageInForce(settings.appLanguage)

    // The page of each destination, by its AppView kind: `url` the page's file (empty: a stand-in that
    // shows `title` until the page is built), `argument` the page property that receives the
    // destination's text, `name` the start of the page's identity. A page takes `env` and its argument.
    property var pages: ({
        [AppView.ListenNow]: { url: Qt.resolvedUrl("../Home/ListenNowView.qml"), title: QT_TR_NOOP("Listen Now"), name: "listen-now" },
        [AppView.Browse]: { url: Qt.resolvedUrl("../Discovery/BrowseView.qml"), title: QT_TR_NOOP("Browse"), name: "browse" },
        [AppView.Library]: { url: Qt.resolvedUrl("../Home/LibraryView.qml"), title: QT_TR_NOOP("Library"), name: "library" },
        [AppView.Knowledge]: { url: Qt.resolvedUrl("../Knowledge/KnowledgeView.qml"), title: QT_TR_NOOP("Knowledge"), name: "knowledge" },
        [AppView.Settings]: { url: Qt.resolvedUrl("../Settings/SettingsView.qml"), title: QT_TR_NOOP("Settings"), name: "settings" },
        [AppView.Show]: { url: Qt.resolvedUrl("../Home/ShowDetailView.qml"), title: QT_TR_NOOP("Show"), name: "show", argument: "showId" },
        [AppView.Episode]: { url: Qt.resolvedUrl("../Episode/EpisodeView.qml"), title: QT_TR_NOOP("Episode"), name: "episode", argument: "episodeId" },
        [AppView.Search]: { url: Qt.resolvedUrl("../Discovery/SearchView.qml"), title: QT_TR_NOOP("Search"), name: "search",
                            argument: "query" }
    })
    // The player dock at the bottom of the page area; it takes `env`.
    readonly property string dockUrl: Qt.resolvedUrl("../Player/PlayerDockView.qml")

    // The identity of a destination's page: a page keeps its state while this stays the same. The search
    // text is not part of it, so typing does not rebuild the search page.
    function identifier(view) {
        const entry = pages[view.kind];
        return entry.argument && view.kind !== AppView.Search ? entry.name + "-" + view.text : entry.name;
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
        brandAccent: Fmt.color(root.settings.accentHex)
        appLanguage: root.appLanguage
    }

    // The accessible name of the control that had focus when each page was left, by page identity.
    property var focusLeft: ({})

    function showPage(transition) {
        const focused = root.Window.activeFocusItem;
        if (stack.currentItem && focused && PageFocus.contains(stack.currentItem, focused))
            focusLeft[shownIdentifier] = focused.Accessible.name;
        const entry = pages[view.kind];
        const properties = { env: environment };
        if (entry.url === "")
            properties.sourceTitle = entry.title;
        else if (entry.argument)
            properties[entry.argument] = view.text;
        const page = stack.replace(null, entry.url === "" ? emptyPage : entry.url, properties, transition);
        shownIdentifier = identifier(view);
        // Once the page has built its rows.
        const name = focusLeft[shownIdentifier] ?? "";
        Qt.callLater(() => PageFocus.enter(page, root.Window.activeFocusItem, name, item => item.Accessible.name));
    }
    // The identity of the page on screen.
    property string shownIdentifier

    // The control that had the focus last outside the popups. A popup that closes (a menu, the queue, a
    // dialog) leaves the focus with the window itself, where no key reaches a control: it goes back to
    // that control, which is the one that opened the popup, or to the page's first control once that one
    // is gone.
    property Item focusOutsidePopups: null
    function regainFocus() {
        if (root.Window.activeFocusItem !== root.Window.contentItem)
            return;
        const back = focusOutsidePopups;
        if (back && back.visible && back.enabled)
            back.forceActiveFocus(Qt.PopupFocusReason);
        else
            PageFocus.enter(stack.currentItem, null, "", item => item.Accessible.name);
    }

    // Keyboard focus is always in sight: whatever takes it is scrolled into every view it lies in, and
    // above the dock where the dock covers the page.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem;
            if (item === root.Window.contentItem) {
                Qt.callLater(root.regainFocus);
                return;
            }
            if (item && !PageFocus.contains(root.Overlay.overlay, item))
                root.focusOutsidePopups = item;
            // A click gives focus to what is under the pointer: moving it would take the click away. Focus
            // that comes with the window or with a page opening leaves the page where it is.
            if (item && item.focusReason !== Qt.MouseFocusReason && item.focusReason !== Qt.ActiveWindowFocusReason)
                FocusReveal.reveal(item, dockLoader.item && dockLoader.item.visible
                                             ? dockLoader.mapToItem(null, 0, 0).y : Infinity);
        }
    }

    // The binding's first value arrives as a change too, while the window is still being built:
    // Component.onCompleted shows that first page, so it is built once and without a transition.
    onViewIdentifierChanged: if (stack.currentItem) showPage(StackView.ReplaceTransition)
    // Within one identity a page only receives its new argument: typing keeps the search page.
    onViewChanged: {
        const entry = pages[view.kind];
        if (entry.argument && entry.url !== "" && stack.currentItem && shownIdentifier === identifier(view))
            stack.currentItem[entry.argument] = view.text;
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
        strength: root.settings.bloomStrength
        secondary: root.settings.showSecondaryBloom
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
                overBackdrop: true
            }
            Sidebar {
                id: sidebar
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                env: environment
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

            // Made once the player first holds an episode: until then the dock would show nothing.
            Loader {
                id: dockLoader
                readonly property bool wanted: root.store.player.currentEpisodeID !== ""
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                active: false
                onWantedChanged: if (wanted) active = true
                Component.onCompleted: {
                    if (root.dockUrl !== "")
                        setSource(root.dockUrl, { env: environment });
                    active = wanted;
                }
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
            id: toasts
            model: root.store.toastModel
            Item {
                id: toast
                required property int index
                required property string message
                // The newest few: a refresh while offline brings a failure toast for every show.
                visible: index >= toasts.count - 4
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                // An alert, so screen readers say it as it appears.
                Accessible.role: Accessible.AlertMessage
                Accessible.name: message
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
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                    text: Fmt.label(toast.message)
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
        message: root.modelContext ? root.modelContext.notice : ""
    }

    UpdateChip {
        id: chip
        objectName: "updateChip"
        anchors.right: parent.right
        anchors.rightMargin: 18
        y: root.updater.hasUpdate ? 14 : -height - 10
        opacity: root.updater.hasUpdate ? 1 : 0
        visible: opacity > 0
        version: root.updater.version
        onClicked: root.showingUpdateAlert = true
        Behavior on y { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutQuad } }
    }

    // Built when it first shows.
    onShowingUpdateAlertChanged: if (showingUpdateAlert) alert.build()
    LazyPopup {
        id: alert
        component: UpdateAlert {
            objectName: "updateAlert"
            updater: root.updater
            visible: root.showingUpdateAlert && root.updater.hasUpdate
            onClosed: root.showingUpdateAlert = false
        }
    }
}
