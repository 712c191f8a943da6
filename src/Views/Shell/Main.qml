pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Tuvo

// The one window: frameless, with Tuvo's own window buttons, edges to resize it by, and the content.
Window {
    id: window
    required property AppStore store
    required property UpdateChecker updater
    required property DownloadStore downloads
    required property TranscribeStore transcribes
    required property TaskCenter taskCenter
    required property ModelContext modelContext
    // What glass panels show behind them: the backdrop, never the panels themselves.
    readonly property Item glassBackdrop: content.backdrop
    readonly property alias content: content

    width: 1440
    height: 920
    minimumWidth: 1080
    minimumHeight: 760
    flags: Qt.Window | Qt.FramelessWindowHint
    color: Tokens.paper
    title: "Tuvo"

    ContentView {
        id: content
        anchors.fill: parent
        store: window.store
        updater: window.updater
        downloads: window.downloads
        transcribes: window.transcribes
        taskCenter: window.taskCenter
        modelContext: window.modelContext
    }

    // Without a frame the window manager offers no borders, so the edges and corners resize. They are
    // for the pointer only: the window manager's own keyboard commands move and resize the window.
    Repeater {
        model: [
            { edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor },
            { edges: Qt.RightEdge, cursor: Qt.SizeHorCursor },
            { edges: Qt.TopEdge, cursor: Qt.SizeVerCursor },
            { edges: Qt.BottomEdge, cursor: Qt.SizeVerCursor },
            { edges: Qt.LeftEdge | Qt.TopEdge, cursor: Qt.SizeFDiagCursor },
            { edges: Qt.RightEdge | Qt.BottomEdge, cursor: Qt.SizeFDiagCursor },
            { edges: Qt.RightEdge | Qt.TopEdge, cursor: Qt.SizeBDiagCursor },
            { edges: Qt.LeftEdge | Qt.BottomEdge, cursor: Qt.SizeBDiagCursor }
        ]
        MouseArea {
            required property var modelData
            readonly property int thickness: 5
            readonly property bool atLeft: modelData.edges & Qt.LeftEdge
            readonly property bool atRight: modelData.edges & Qt.RightEdge
            readonly property bool atTop: modelData.edges & Qt.TopEdge
            readonly property bool atBottom: modelData.edges & Qt.BottomEdge
            enabled: window.visibility !== Window.Maximized
            x: atRight ? window.width - thickness : 0
            y: atBottom ? window.height - thickness : 0
            width: atLeft || atRight ? thickness : window.width
            height: atTop || atBottom ? thickness : window.height
            cursorShape: modelData.cursor
            onPressed: window.startSystemResize(modelData.edges)
        }
    }
}
