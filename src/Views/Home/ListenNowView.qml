pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The home page: today's date, a greeting with the user's name, the featured episode, up to three
// episodes in progress, the queue after its head with its controls, and the six most recently subscribed
// shows; with no show subscribed, a panel that leads to browsing or the settings.
Item {
    id: page
    required property ViewEnvironment env

    readonly property AppStore store: env.store
    readonly property string userName: store.settings.userName !== "" ? store.settings.userName : qsTr("friend")
    // Read once the rules have the store, whose clock tells the hour.
    readonly property string greeting: rules.store !== null ? qsTr(rules.greeting()) : ""

    ListenNow {
        id: rules
        store: page.store
        context: page.env.modelContext
    }
    ShowsModel {
        id: shows
        context: page.env.modelContext
        limit: 6
    }
    InProgressModel {
        id: inProgress
        context: page.env.modelContext
        limit: 3
    }
    QueueModel {
        id: upNext
        context: page.env.modelContext
        afterHead: true
    }

    readonly property real columnWidth: Math.max(0, Math.min(width - 64, 1180))
    // The grids keep the width of a sixth (a third) of the row for each cell, however few they hold.
    readonly property real showCellWidth: (columnWidth - 5 * 16) / 6
    readonly property real progressCellWidth: (columnWidth - 2 * 14) / 3
    readonly property bool hasShows: shows.count > 0
    readonly property bool hasUpNext: hasShows && upNext.count > 0
    // The rows' panel pads them by 6 above and below.
    readonly property real panelPadding: hasUpNext ? 6 : 0

    // The page is the "Up next" list, built only where it shows, however long the queue grows: what
    // comes before it lies in the content just above its first row, in the room of its top margin, and
    // "Your Shows" just below its last row (the view's own header and footer components cannot be used
    // in this file's bound scope).
    ListView {
        id: list
        objectName: "upNextList"
        anchors.fill: parent
        clip: true
        leftMargin: 32
        topMargin: heading.height + page.panelPadding
        bottomMargin: page.panelPadding + (page.hasUpNext ? 36 : 0) + (yourShows.visible ? yourShows.height : 0) + 140
        boundsBehavior: Flickable.StopAtBounds
        maximumFlickVelocity: 4000
        activeFocusOnTab: false
        keyNavigationEnabled: false
        reuseItems: true
        model: page.hasShows ? upNext : null

        // What lies above the rows grows as the page fills (the featured card arrives): a page shown
        // from its top stays at its top.
        property real laidTopMargin: 0
        onTopMarginChanged: {
            if (contentY <= originY - laidTopMargin + 1)
                contentY = originY - topMargin;
            laidTopMargin = topMargin;
        }

        ListHeading {
            id: heading
            list: list
            y: list.originY - height - page.panelPadding
            width: page.columnWidth

            Item { implicitHeight: 8 }
            EyebrowText {
                objectName: "today"
                Layout.bottomMargin: 10
                text: rules.store !== null ? rules.today() : ""
            }
            Text {
                objectName: "greeting"
                Layout.fillWidth: true
                Layout.bottomMargin: 28
                text: rules.greetingLine(page.greeting, page.userName, page.env.brandAccent)
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: fontInfo.pixelSize * 1.2 - 6
                font.family: Tokens.serif
                font.pointSize: Tokens.pt(56)
                font.weight: Font.Medium
                color: Tokens.inkPrimary
                // Escaped by greetingLine(): only its own marks are markup.
                textFormat: Text.StyledText
                Accessible.role: Accessible.Heading
                Accessible.name: page.greeting + qsTr(", ") + page.userName + qsTr(".")
            }

            // Nothing subscribed.
            Item {
                objectName: "emptyState"
                visible: !page.hasShows
                Layout.fillWidth: true
                implicitHeight: emptyStack.implicitHeight + 80
                GlassBackground {
                    overBackdrop: true
                    anchors.fill: parent
                }
                ColumnLayout {
                    id: emptyStack
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: 22
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: Math.min(480, parent.width - 40)
                        text: qsTr("Nothing here yet. Browse the directory, paste a feed URL, or search for a show.")
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: fontInfo.pixelSize * 1.25 + 4
                        font.family: Tokens.serif
                        font.pointSize: Tokens.pt(19)
                        font.weight: Font.Medium
                        font.italic: true
                        color: Tokens.inkSecondary
                        textFormat: Text.PlainText
                    }
                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 10
                        PrimaryButtonStyle {
                            objectName: "browseButton"
                            symbol: "globe"
                            text: qsTr("Browse podcasts")
                            onClicked: page.store.goTo(AppView.Browse)
                        }
                        GhostButtonStyle {
                            objectName: "settingsButton"
                            text: qsTr("Settings")
                            onClicked: page.store.goTo(AppView.Settings)
                        }
                    }
                }
            }

            FeaturedCard {
                objectName: "featuredCard"
                visible: page.hasShows && rules.featured !== null
                Layout.fillWidth: true
                Layout.bottomMargin: visible ? 32 : 0
                env: page.env
                rules: rules
                episode: rules.featured
            }

            SectionHeader {
                visible: page.hasShows && inProgress.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 18
                eyebrow: qsTr("Continue Listening")
                title: qsTr("In progress")
            }
            Grid {
                objectName: "inProgress"
                visible: page.hasShows && inProgress.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 36
                columns: 3
                columnSpacing: 14
                rowSpacing: 14
                verticalItemAlignment: Grid.AlignTop
                Repeater {
                    model: inProgress
                    InProgressCard {
                        width: page.progressCellWidth
                        env: page.env
                    }
                }
            }

            SectionHeader {
                visible: page.hasUpNext
                Layout.fillWidth: true
                Layout.bottomMargin: 18
                eyebrow: qsTr("Queue")
                title: qsTr("Up next")
                GhostSmallButtonStyle {
                    objectName: "clearQueue"
                    symbol: "xmark"
                    text: qsTr("Clear queue")
                    onClicked: page.store.clearQueue()
                }
            }
        }

        ListPanel {
            objectName: "upNext"
            parent: list.contentItem
            list: list
            visible: page.hasUpNext
            width: page.columnWidth
        }

        delegate: QueueRow {
            id: queueRow
            required property int index
            required property QueueItem record
            x: 6
            width: page.columnWidth - 12
            env: page.env
            episode: record ? record.episode : null
            // Numbered from the entry after the head, which plays now.
            number: index + 1
            isFirst: index === 0
            isLast: index === upNext.count - 1
            onMoveUp: rules.moveItem(record.id, -1)
            onMoveDown: rules.moveItem(record.id, 1)
            onRemove: page.store.removeFromQueue(queueRow.episode)
        }

        // Beside the list's content rather than in it, and moved with it: Tab follows the order of the
        // items, and rows made in the content come after everything made before them, so the shows
        // would come before the queue's rows (and before the featured card).
        ColumnLayout {
            id: yourShows
            parent: list
            // Where the shows lie in the list's content.
            readonly property real contentTop: list.originY + list.contentHeight + page.panelPadding
                                               + (page.hasUpNext ? 36 : 0)
            x: list.contentItem.x
            y: list.contentItem.y + contentTop
            width: page.columnWidth
            spacing: 0
            // Made once the list comes within a screen of them: below a long queue they lie far past
            // the first screen.
            visible: page.hasShows && reached
            property bool reached: false
            readonly property bool near: contentTop < list.contentY + 2 * list.height
            onNearChanged: if (near) reached = true
            Component.onCompleted: reached = near

            SectionHeader {
                Layout.fillWidth: true
                Layout.bottomMargin: 18
                eyebrow: qsTr("Your Shows")
                title: qsTr("Recently updated")
            }
            Grid {
                objectName: "yourShows"
                Layout.fillWidth: true
                columns: 6
                columnSpacing: 16
                rowSpacing: 16
                verticalItemAlignment: Grid.AlignTop
                Repeater {
                    model: yourShows.reached ? shows : null
                    ShowTile {
                        width: page.showCellWidth
                        env: page.env
                    }
                }
            }
        }
    }
    ScrollThumb {
        flickable: list
    }
}
