pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The left column: brand, search field, the four sections, the subscribed shows, the task pill and the
// footer with the user's initial and the settings button. Rows navigate with goTo, which empties the
// back stack; every edit of the search field goes to the store unchanged, and Return in it opens the search
// page for its text.
Item {
    id: sidebar
    required property ViewEnvironment env

    readonly property AppStore store: env.store
    readonly property color accent: env.brandAccent
    readonly property string userName: store.settings.userName
    readonly property alias searchField: field
    readonly property alias shows: showsModel

    function initial(name) {
        if (name.length === 0)
            return "·";
        return String.fromCodePoint(name.codePointAt(0)).toUpperCase();
    }

    ShowsModel {
        id: showsModel
        context: sidebar.env.modelContext
        order: ShowsModel.LatestEpisode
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
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Search…")
                    activeFocusOnTab: true
                    text: sidebar.store.search
                    font.family: Tokens.sans
                    font.pointSize: Tokens.pt(12.5)
                    color: Tokens.inkPrimary
                    selectionColor: Qt.rgba(sidebar.accent.r, sidebar.accent.g, sidebar.accent.b, 0.3)
                    selectedTextColor: Tokens.inkPrimary
                    clip: true
                    onTextEdited: sidebar.store.updateSearch(text)
                    // Typing searches the directory; Return looks through the library for the same text.
                    onAccepted: {
                        if (text.trim() !== "")
                            sidebar.store.navigate(AppView.Search, text);
                    }
                    Text {
                        visible: field.text.length === 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Search…")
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
            NavRow {
                objectName: "nav-listenNow"
                kind: AppView.ListenNow
                symbol: "headphones"
                label: qsTr("Listen Now")
            }
            NavRow {
                objectName: "nav-browse"
                kind: AppView.Browse
                symbol: "globe"
                label: qsTr("Browse")
            }
            NavRow {
                objectName: "nav-library"
                kind: AppView.Library
                symbol: "rectangle.grid.2x2"
                label: qsTr("Library")
            }
            NavRow {
                objectName: "nav-knowledge"
                kind: AppView.Knowledge
                symbol: "sparkles"
                label: qsTr("Knowledge")
                brand: true
            }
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
                EyebrowText { text: qsTr("Shows") }
                Item { Layout.fillWidth: true }
                SquareButton {
                    objectName: "addShowButton"
                    symbol: "plus"
                    symbolSize: 10
                    Accessible.name: qsTr("Add a show")
                    onClicked: sidebar.store.goTo(AppView.Browse, "")
                }
            }
            Text {
                objectName: "noShowsText"
                visible: showsModel.count === 0
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                leftPadding: 10
                rightPadding: 10
                topPadding: 4
                text: qsTr("No subscriptions yet.")
                wrapMode: Text.Wrap
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(12)
                font.italic: true
                color: Tokens.inkTertiary
            }
            ListView {
                id: showList
                objectName: "showList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                model: showsModel
                delegate: ShowRow {
                    width: showList.width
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
                Item {
                    implicitWidth: 26
                    implicitHeight: 26
                    // A circle turned by an eighth turns its gradient to the diagonal and stays a circle.
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        rotation: -45
                        antialiasing: true
                        gradient: Gradient {
                            GradientStop { position: 0; color: sidebar.accent }
                            GradientStop { position: 1; color: Fmt.color("#e8a16c") }
                        }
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
                        text: sidebar.userName.length > 0 ? sidebar.userName : qsTr("Set your name")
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
                    onClicked: sidebar.store.goTo(AppView.Settings, "")
                }
            }
        }
    }

    // A section row: active while its page is shown; only the Knowledge row's icon takes the accent.
    component NavRow: Clickable {
        id: row
        property int kind
        property string symbol
        property string label
        property bool brand: false
        readonly property bool active: sidebar.store.view.kind === kind

        text: label
        focusRadius: 7
        width: parent ? parent.width : 0
        implicitHeight: rowContent.implicitHeight + 14
        onClicked: sidebar.store.goTo(kind, "")

        background: Rectangle {
            radius: 7
            color: row.active ? Qt.rgba(1, 1, 1, 0.7) : "transparent"
            border.width: row.active ? 0.5 : 0
            border.color: Qt.rgba(0, 0, 0, 0.06)
        }
        contentItem: Item {}
        RowLayout {
            id: rowContent
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 11
            Icon {
                Layout.preferredWidth: 16
                name: row.symbol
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
                visible: row.brand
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
    }

    // A subscribed show; the waveform shows while one of its episodes is playing. A removed show's record
    // goes a moment before its row does, so the row reads it with `?.`.
    component ShowRow: Clickable {
        id: showRow
        required property Show record
        readonly property AudioPlayerStore player: sidebar.store.player
        readonly property bool playingHere: player.isPlaying && player.showID === record?.id

        text: Fmt.label(record?.title ?? "")
        focusRadius: 7
        listRow: showRow
        implicitHeight: 36
        onClicked: sidebar.store.goTo(AppView.Show, record.id)
        background: Item {}
        contentItem: Item {}
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 10
            CoverView {
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                artworkUrl: showRow.record?.artworkUrl ?? ""
                title: showRow.record?.title ?? ""
                size: 26
                radius: 5
            }
            Text {
                Layout.fillWidth: true
                text: Fmt.label(showRow.record?.title ?? "")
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
    }
}
