pragma ComponentBehavior: Bound
import QtQuick
import Tuvo

// The chart's genre chips: "All", then the region's genres; pressing one, also the one that is on,
// loads the chart again.
FlowLayout {
    id: chips
    required property TopChart chart

    spacing: 8
    Chip {
        objectName: "genreAll"
        text: "All"
        on: chips.chart.genreId === 0
        onClicked: chips.chart.selectGenre(0)
    }
    Repeater {
        model: chips.chart.genres
        Chip {
            required property iTunesGenre modelData
            text: modelData.name
            on: chips.chart.genreId === modelData.id
            onClicked: chips.chart.selectGenre(modelData.id)
        }
    }
}
