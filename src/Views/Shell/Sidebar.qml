import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Tuvo
import "AppViews.js" as AppViews

// The left column: brand, search field, the four sections, the subscribed shows, the task pill and the
// footer with the user's initial and the settings button. Rows navigate with goTo, which empties the
// back stack; every edit of the search field goes to the store unchanged.
Item {
    id: sidebar
    property ViewEnvironment env
    // The subscribed shows, in the order the store returns them.
    property var shows: []

    readonly property var store: env ? env.store : null
    readonly property color accent: env ? env.brandAccent : Tokens.brandOrange
    readonly property var currentView: store ? store.view : null
    readonly property string userName: store && store.settings ? store.settings.userName : ""
    readonly property alias searchField: field

    function tr(text) { return env ? env.tr(text) : text }

    // The latest publication date among the show's episodes, or the date it was added.
    function latestEpisodeDate(show) {
        let latest = null;
        const episodes = show.episodes || [];
        for (let i = 0; i < episodes.length; ++i) {
            const d = episodes[i].pubDate;
            if (d && (latest === null || d > latest))
                latest = d;
        }
        return latest !== null ? latest : show.addedAt;
    }

    // Newest first; shows with equal dates keep the order they came in, and a missing date sorts last.
    function sortedShows(list) {
        const keyed = [];
        for (let i = 0; i < list.length; ++i) {
            const date = latestEpisodeDate(list[i]);
            const time = date ? date.valueOf() : NaN;
            keyed.push({ show: list[i], index: i, date: isNaN(time) ? -8.64e15 : time });
        }
        keyed.sort((a, b) => (b.date - a.date) || (a.index - b.index));
        return keyed.map(k => k.show);
    }

    function initial(name) {
        if (name.length === 0)
            return "·";
        return String.fromCodePoint(name.codePointAt(0)).toUpperCase();
    }

    function goTo(kind, payload) {
        if (store)
            store.goTo(AppViews.kindValue(kind), payload || "");
    }

    implicitWidth: 244
    width: 244

    Shortcut {
        sequence: StandardKey.Find
        context: Qt.WindowShortcut
        onActivated: field.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 28
        anchors.bottomMargin: 16
        spacing: 0

        // Brand row; not clickable, so it doubles as a handle to move the window.
        Item {
            Layout.fillWidth: true
            implicitHeight: brandRow.implicitHeight + 14
            WindowDragArea { anchors.fill: parent }
            RowLayout {
                id: brandRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 10
                Icon {
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    name: "dot.radiowaves.left.and.right"
                    size: 18
                    font.weight: Font.Light
                    color: sidebar.accent
                }
                Column {
                    spacing: 0
                    Row {
                        spacing: 0
                        Text {
                            text: "tuv"
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(17)
                            font.weight: Font.Medium
                            font.letterSpacing: -0.25
                            color: Tokens.inkPrimary
                        }
                        Text {
                            text: "o"
                            font.family: Tokens.serif
                            font.pointSize: Tokens.pt(17)
                            font.italic: true
                            color: sidebar.accent
                        }
                    }
                    Text {
                        text: qsTr("podcasts, transcribed")
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(9.5)
                        font.weight: Font.Medium
                        color: Tokens.inkTertiary
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }

        // Search field.
        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Layout.bottomMargin: 12
            implicitHeight: searchRow.implicitHeight + 12
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.04)
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.05)

            RowLayout {
                id: searchRow
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 8
                Icon {
                    name: "magnifyingglass"
                    size: 11
                    color: Tokens.inkTertiary
                }
                TextInput {
                    id: field
                    Layout.fillWidth: true
                    text: sidebar.store ? sidebar.store.search : ""
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(12.5)
                    color: Tokens.inkPrimary
                    selectionColor: Qt.rgba(sidebar.accent.r, sidebar.accent.g, sidebar.accent.b, 0.3)
                    selectedTextColor: Tokens.inkPrimary
                    clip: true
                    onTextEdited: if (sidebar.store) sidebar.store.updateSearch(text)
                    Text {
                        visible: field.text.length === 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: sidebar.tr("Search…")
                        font: field.font
                        color: Tokens.inkTertiary
                    }
                }
                Rectangle {
                    implicitWidth: hint.implicitWidth + 8
                    implicitHeight: hint.implicitHeight + 2
                    radius: 3
                    color: Qt.rgba(1, 1, 1, 0.6)
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                    Text {
                        id: hint
                        anchors.centerIn: parent
                        text: qsTr("Ctrl F")
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10)
                        font.weight: Font.Medium
                        color: Tokens.inkTertiary
                    }
                }
            }
        }

        // Sections.
        Column {
            Layout.fillWidth: true
            spacing: 1
            NavRow { kind: "listenNow"; icon: "headphones"; label: sidebar.tr("Listen Now") }
            NavRow { kind: "browse"; icon: "globe"; label: sidebar.tr("Browse") }
            NavRow { kind: "library"; icon: "rectangle.grid.2x2"; label: sidebar.tr("Library") }
            NavRow { kind: "knowledge"; icon: "sparkles"; label: sidebar.tr("Knowledge"); brand: true }
        }

        // Shows.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 18
            spacing: 0
            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.bottomMargin: 6
                EyebrowText { text: sidebar.tr("Shows") }
                Item { Layout.fillWidth: true }
                SquareButton {
                    objectName: "addShowButton"
                    symbol: "plus"
                    symbolSize: 10
                    onClicked: sidebar.goTo("browse")
                }
            }
            ListView {
                id: showList
                objectName: "showList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: sidebar.sortedShows(sidebar.shows)
                header: Text {
                    visible: sidebar.shows.length === 0
                    height: visible ? implicitHeight + 4 : 0
                    width: showList.width
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 4
                    text: sidebar.tr("No subscriptions yet.")
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(12)
                    font.italic: true
                    color: Tokens.inkTertiary
                }
                delegate: ShowRow {
                    required property var modelData
                    width: showList.width
                    show: modelData
                }
            }
        }

        TaskPill {
            Layout.fillWidth: true
            env: sidebar.env
        }

        // Footer.
        Item {
            Layout.fillWidth: true
            implicitHeight: footerRow.implicitHeight + 10
            Rectangle {
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                height: 1
                color: Qt.rgba(0, 0, 0, 0.05)
            }
            RowLayout {
                id: footerRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 10
                Shape {
                    implicitWidth: 26
                    implicitHeight: 26
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeWidth: -1
                        fillGradient: LinearGradient {
                            x1: 0; y1: 0
                            x2: 26; y2: 26
                            GradientStop { position: 0; color: sidebar.accent }
                            GradientStop { position: 1; color: Fmt.color("#e8a16c") }
                        }
                        startX: 0; startY: 13
                        PathArc { x: 26; y: 13; radiusX: 13; radiusY: 13 }
                        PathArc { x: 0; y: 13; radiusX: 13; radiusY: 13 }
                    }
                    Text {
                        objectName: "avatarInitial"
                        anchors.centerIn: parent
                        text: sidebar.initial(sidebar.userName)
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(13)
                        font.weight: Font.Medium
                        font.italic: true
                        color: "white"
                        textFormat: Text.PlainText
                    }
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        objectName: "userNameText"
                        width: parent.width
                        text: sidebar.userName.length > 0 ? sidebar.userName : sidebar.tr("Set your name")
                        font.family: Tokens.sans
                        font.pointSize: Tokens.pt(12.5)
                        font.weight: Font.Medium
                        color: Tokens.inkPrimary
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        text: qsTr("Tuvo")
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10)
                        font.weight: Font.Medium
                        color: Tokens.inkTertiary
                    }
                }
                SquareButton {
                    objectName: "settingsButton"
                    symbol: "gearshape"
                    symbolSize: 11
                    toolTip: qsTr("Settings")
                    onClicked: sidebar.goTo("settings")
                }
            }
        }
    }

    // A section row: active while its page is shown; only the Knowledge row's icon takes the accent.
    component NavRow: Item {
        id: row
        property string kind
        property string icon
        property string label
        property bool brand: false
        readonly property bool active: AppViews.kindOf(sidebar.currentView) === kind

        objectName: "nav-" + kind
        width: parent ? parent.width : 0
        implicitHeight: rowContent.implicitHeight + 14

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: row.active ? Qt.rgba(1, 1, 1, 0.7) : "transparent"
            border.width: row.active ? 0.5 : 0
            border.color: Qt.rgba(0, 0, 0, 0.06)
        }
        RowLayout {
            id: rowContent
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 11
            Icon {
                Layout.preferredWidth: 16
                name: row.icon
                size: 13
                color: row.brand && row.active ? sidebar.accent : Tokens.inkSecondary
            }
            Text {
                text: row.label
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(13.5)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
            }
            Item { Layout.fillWidth: true }
            Item {
                visible: row.kind === "knowledge"
                implicitWidth: 6
                implicitHeight: 6
                Rectangle {
                    anchors.centerIn: parent
                    width: 9
                    height: 9
                    radius: 4.5
                    color: Qt.rgba(sidebar.accent.r, sidebar.accent.g, sidebar.accent.b, 0.14)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: sidebar.accent
                }
            }
        }
        TapHandler { onTapped: sidebar.goTo(row.kind) }
    }

    // A subscribed show; the waveform shows while one of its episodes is playing.
    component ShowRow: Item {
        id: showRow
        property var show
        readonly property var player: sidebar.store ? sidebar.store.player : null
        readonly property bool playingHere: {
            if (!player || !player.isPlaying || !player.currentEpisodeID)
                return false;
            const episodes = show.episodes || [];
            for (let i = 0; i < episodes.length; ++i)
                if (episodes[i].id === player.currentEpisodeID)
                    return true;
            return false;
        }

        implicitHeight: 36
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 10
            CoverView {
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                artworkUrl: showRow.show.artworkUrl || ""
                title: showRow.show.title || ""
                size: 26
                radius: 5
            }
            Text {
                Layout.fillWidth: true
                text: showRow.show.title || ""
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(13)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Icon {
                objectName: "playingMark"
                visible: showRow.playingHere
                name: "waveform"
                size: 11
                color: sidebar.accent
            }
        }
        TapHandler { onTapped: sidebar.goTo("show", showRow.show.id) }
    }
}
