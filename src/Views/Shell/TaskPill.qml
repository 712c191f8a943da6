import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tuvo

// The background task the task list puts first, near the bottom of the sidebar: its status symbol,
// title and subtitle, and while it runs a thin progress bar and a cancel button. A click opens the
// task's episode. With no task it draws nothing and takes no room.
Item {
    id: pill
    required property ViewEnvironment env
    property TaskCenter center: env.taskCenter

    // The task item, or undefined while there is no task.
    readonly property var current: center.current
    readonly property bool present: current !== undefined
    // The task drawn: the current one, and while the pill goes away the one it showed last.
    property var task: null
    Binding on task {
        when: pill.present
        value: pill.current
        restoreMode: Binding.RestoreNone
    }
    readonly property bool hasTask: task !== null && task !== undefined
    readonly property bool active: hasTask && (task.status === TaskItem.Pending || task.status === TaskItem.Running)
    readonly property bool opensEpisode: hasTask && task.episodeID !== ""
    readonly property color accent: env.brandAccent
    readonly property string statusSymbol: hasTask ? statusIcon(task).symbol : ""

    function statusIcon(t) {
        switch (t.status) {
        case TaskItem.Succeeded: return { symbol: "checkmark.circle.fill", color: Tokens.successPrimary };
        case TaskItem.Cancelled: return { symbol: "xmark.circle.fill", color: Tokens.inkTertiary };
        case TaskItem.Failed: return { symbol: "exclamationmark.triangle.fill", color: Tokens.dangerPrimary };
        }
        switch (t.kind) {
        case TaskItem.Analysis: return { symbol: "sparkles", color: accent };
        case TaskItem.Download: return { symbol: "arrow.down.circle", color: accent };
        }
        return { symbol: "waveform", color: accent };
    }

    function open() {
        if (opensEpisode)
            env.store.navigate(AppView.Episode, task.episodeID);
    }

    visible: hasTask
    enabled: present

    // Coming and going: the card fades while its room opens or closes. The sidebar keeps the pill's
    // bottom edge in place, so the card rises from and sinks to that edge.
    property real reveal: 0
    implicitHeight: hasTask ? (card.implicitHeight + 8) * reveal : 0
    states: State {
        name: "shown"
        when: pill.present
        PropertyChanges { target: pill; reveal: 1 }
    }
    transitions: Transition {
        SequentialAnimation {
            NumberAnimation { property: "reveal"; duration: 180; easing.type: Easing.OutQuad }
            ScriptAction { script: if (!pill.present) pill.task = null }
        }
    }

    // Another task taking the place of the shown one fades in.
    property string shownId: present ? String(current.id) : ""
    onShownIdChanged: if (present && reveal === 1) swap.restart()
    NumberAnimation { id: swap; target: column; property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutQuad }

    Clickable {
        id: card
        objectName: "taskCard"
        text: pill.hasTask ? Fmt.label(pill.task.title) : ""
        Accessible.description: pill.hasTask ? pill.task.subtitle : ""
        focusRadius: 14
        width: pill.width
        implicitHeight: column.implicitHeight + 20
        opacity: pill.reveal
        enabled: pill.opensEpisode
        hoverEnabled: true
        onClicked: pill.open()
        ToolTip.visible: pill.opensEpisode && hovered
        ToolTip.text: qsTr("Open episode")
        ToolTip.delay: 600

        background: GlassBackground { variant: "deep" }
        contentItem: Item {}

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 10
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Icon {
                    objectName: "statusIcon"
                    Layout.preferredWidth: 18
                    name: pill.statusSymbol
                    size: 12
                    color: pill.hasTask ? pill.statusIcon(pill.task).color : Tokens.inkTertiary
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 1
                    Text {
                        width: parent.width
                        text: pill.hasTask ? Fmt.label(pill.task.title) : ""
                        font.family: Tokens.sans
                        font.pointSize: Tokens.pt(11.5)
                        font.weight: Font.DemiBold
                        color: Tokens.inkPrimary
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: pill.hasTask ? Fmt.label(pill.task.subtitle) : ""
                        font.family: Tokens.mono
                        font.pointSize: Tokens.pt(10)
                        font.weight: Font.Medium
                        color: Tokens.inkTertiary
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                }
                Icon {
                    objectName: "openArrow"
                    visible: card.hovered && pill.opensEpisode
                    name: "arrow.up.right"
                    size: 9
                    font.weight: Font.DemiBold
                    color: Tokens.inkTertiary
                }
                Clickable {
                    objectName: "cancelButton"
                    Accessible.name: qsTr("Cancel")
                    focusRadius: 9
                    visible: pill.active
                    implicitWidth: 18
                    implicitHeight: 18
                    onClicked: pill.center.cancel(pill.task.id)
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Cancel")
                    ToolTip.delay: 600
                    contentItem: Icon {
                        name: "xmark"
                        size: 9
                        font.weight: Font.DemiBold
                        color: Tokens.inkSecondary
                    }
                    background: Rectangle {
                        radius: 9
                        color: Qt.rgba(0, 0, 0, 0.05)
                    }
                }
            }
            Item {
                objectName: "progressBar"
                visible: pill.active
                Layout.fillWidth: true
                implicitHeight: 3
                Rectangle {
                    anchors.fill: parent
                    radius: 1.5
                    color: Qt.rgba(0, 0, 0, 0.06)
                }
                Rectangle {
                    objectName: "progressFill"
                    height: 3
                    radius: 1.5
                    color: pill.accent
                    width: Math.max(0, (pill.hasTask ? pill.task.progress : 0) * parent.width)
                    Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
                }
            }
        }
    }
}
