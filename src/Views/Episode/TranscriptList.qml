import QtQuick
import Tuvo

// The transcript's lazily built list. While a transcription runs, its banner heads the list and
// placeholder rows for the lines still to come end it, so both scroll with the lines: four while no line
// shows, two while fewer show than were decoded. The rows are the owner's delegate. This file holds no
// delegate and so no `pragma ComponentBehavior: Bound`, under which Qt 6.4 cannot build a header or footer.
ListView {
    id: list
    // The episode's transcription, or null.
    property TranscribeJob job: null
    property color accent
    readonly property bool running: job !== null && job.running
    // How many lines the transcription decoded, shown or not.
    readonly property int expected: job ? job.lines.expected : 0
    // The rows' time column: narrower where the list is, so the lines keep room to read.
    readonly property real timeWidth: width < 480 ? 64 : 110

    clip: true
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    topMargin: running ? 0 : 24

    header: Item {
        width: list.width
        height: banner.active ? banner.height + 24 + 16 : 0
        Loader {
            id: banner
            active: list.running
            y: 24
            width: parent.width
            sourceComponent: TranscribingBanner {
                objectName: "transcribingBanner"
                job: list.job
                accent: list.accent
            }
        }
    }
    footer: Column {
        objectName: "transcriptPlaceholders"
        readonly property int rows: !list.running ? 0 : list.count === 0 ? 4 : list.count < list.expected ? 2 : 0
        width: list.width
        topPadding: rows === 0 ? 0 : list.count === 0 ? 16 : 6
        Repeater {
            model: parent.rows
            TranscriptLineSkeleton {
                width: list.width
                timeWidth: list.timeWidth
            }
        }
    }
}
