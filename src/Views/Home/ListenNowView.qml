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
        id: queue
        context: page.env.modelContext
    }

    GlassScroll {
        anchors.fill: parent
        ColumnLayout {
            id: column
            // The grids keep the width of a sixth (a third) of the row for each cell, however few they hold.
            readonly property real showCellWidth: (width - 5 * 16) / 6
            readonly property real progressCellWidth: (width - 2 * 14) / 3
            x: 32
            width: Math.max(0, Math.min(parent.width - 64, 1180))
            spacing: 0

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
                visible: shows.count === 0
                Layout.fillWidth: true
                implicitHeight: emptyStack.implicitHeight + 80
                GlassBackground {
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
                visible: shows.count > 0 && rules.featured !== null
                Layout.fillWidth: true
                Layout.bottomMargin: visible ? 32 : 0
                env: page.env
                rules: rules
                episode: rules.featured
            }

            SectionHeader {
                visible: shows.count > 0 && inProgress.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 18
                eyebrow: qsTr("Continue Listening")
                title: qsTr("In progress")
            }
            Grid {
                objectName: "inProgress"
                visible: shows.count > 0 && inProgress.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 36
                columns: 3
                columnSpacing: 14
                rowSpacing: 14
                verticalItemAlignment: Grid.AlignTop
                Repeater {
                    model: inProgress
                    InProgressCard {
                        width: column.progressCellWidth
                        env: page.env
                    }
                }
            }

            SectionHeader {
                visible: shows.count > 0 && queue.count > 1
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
            Item {
                objectName: "upNext"
                visible: shows.count > 0 && queue.count > 1
                Layout.fillWidth: true
                Layout.bottomMargin: 36
                implicitHeight: upNextColumn.implicitHeight + 12
                GlassBackground {
                    anchors.fill: parent
                }
                Column {
                    id: upNextColumn
                    objectName: "upNextColumn"
                    x: 6
                    y: 6
                    width: parent.width - 12
                    Repeater {
                        model: queue
                        QueueRow {
                            id: queueRow
                            required property int index
                            required property QueueItem record
                            // The head plays now; the list starts after it.
                            visible: index > 0 && show !== null
                            width: upNextColumn.width
                            env: page.env
                            episode: record.episode
                            number: index
                            isFirst: index === 1
                            isLast: index === queue.count - 1
                            onMoveUp: rules.moveItem(record.id, -1)
                            onMoveDown: rules.moveItem(record.id, 1)
                            onRemove: page.store.removeFromQueue(queueRow.episode)
                        }
                    }
                }
            }

            SectionHeader {
                visible: shows.count > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 18
                eyebrow: qsTr("Your Shows")
                title: qsTr("Recently updated")
            }
            Grid {
                objectName: "yourShows"
                visible: shows.count > 0
                Layout.fillWidth: true
                columns: 6
                columnSpacing: 16
                rowSpacing: 16
                verticalItemAlignment: Grid.AlignTop
                Repeater {
                    model: shows
                    ShowTile {
                        width: column.showCellWidth
                        env: page.env
                    }
                }
            }
        }
    }
}
