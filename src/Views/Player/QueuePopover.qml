pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The play queue over the dock: its head (the episode that plays, marked "Now") and the entries after
// it, which the user drags or moves with Alt and the arrow keys into a new order, removes one by one or
// clears at once; a row opens its episode's page. It changes the queue only through the store, and shows
// every change of the queue at once, wherever it came from. Escape or a click elsewhere closes it.
Popup {
    id: popover
    required property ViewEnvironment env

    readonly property AppStore store: env.store
    readonly property QueueModel queue: env.queue
    readonly property int entries: queue.count

    width: 380
    padding: 0
    modal: false
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

    background: Item {
        GlassBackground {
            anchors.fill: parent
            variant: "panel"
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 14
            Layout.bottomMargin: 10
            ColumnLayout {
                spacing: 2
                EyebrowText {
                    text: qsTr("Queue").toUpperCase()
                }
                Text {
                    text: qsTr("Up next")
                    font.family: Tokens.serif
                    font.pointSize: Tokens.pt(18)
                    font.weight: Font.Medium
                    color: Tokens.inkPrimary
                }
            }
            Item { Layout.fillWidth: true }
            GhostSmallButtonStyle {
                objectName: "clearQueue"
                visible: popover.entries >= 2
                symbol: "xmark"
                text: qsTr("Clear")
                onClicked: popover.store.clearQueue()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(0, 0, 0, 0.1)
        }

        Text {
            objectName: "queueEmpty"
            visible: popover.entries === 0
            Layout.fillWidth: true
            Layout.topMargin: 32
            Layout.bottomMargin: 32
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Queue is empty.")
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(14)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkTertiary
        }

        ListView {
            id: list
            objectName: "queueList"
            visible: popover.entries > 0
            Layout.fillWidth: true
            // 64 for each of the first six entries, never under 80 nor over 420; the rest scrolls.
            Layout.preferredHeight: Math.min(Math.max(64 * Math.min(popover.entries, 6), 80), 420)
            clip: true
            model: popover.queue
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            delegate: ReorderableListItem {
                id: entry
                required property QueueItem record
                view: list
                width: ListView.view.width
                // The head plays: it is neither dragged nor displaced.
                movable: index > 0
                firstPlace: 1
                implicitHeight: row.implicitHeight > 0 ? row.implicitHeight + 8 : 0
                onMoveRequested: (from, to) => popover.store.reorderQueue([from], to)

                QueuePopoverRow {
                    id: row
                    objectName: "queueRow"
                    listRow: entry
                    y: 4
                    width: parent.width - 8
                    env: popover.env
                    episode: entry.record ? entry.record.episode : null
                    isHead: entry.index === 0
                    onRemoveClicked: popover.store.removeFromQueue(episode)
                }
            }
        }
    }
}
