pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tuvo

// The editor's pick: the catalogue's title, date and description, a chip per cluster, and the chosen
// cluster's blurb and shows. Every text of the catalogue is shown as written.
ColumnLayout {
    id: pick
    required property ViewEnvironment env
    required property CuratedCatalogue catalogue
    required property int showCount
    required property Flickable scroller
    signal openPodcast(iTunesPodcast podcast)
    readonly property alias tiles: catalogueGrid

    spacing: 0

    SectionHeader {
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        eyebrow: qsTr("Editor's pick")
        title: pick.catalogue.canon.title
        Text {
            text: qsTr("Updated %1").arg(pick.catalogue.canon.updatedAt)
            font.family: Tokens.mono
            font.pointSize: Tokens.pt(10.5)
            font.weight: Font.DemiBold
            font.letterSpacing: 1
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.maximumWidth: 620
        Layout.bottomMargin: 18
        text: pick.catalogue.canon.description
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(16)
        font.weight: Font.Medium
        font.italic: true
        color: Tokens.inkSecondary
        lineHeight: 1.12
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    FlowLayout {
        Layout.fillWidth: true
        Layout.bottomMargin: 14
        spacing: 8
        Repeater {
            model: pick.catalogue.canon.clusters
            Chip {
                required property curatedCluster modelData
                text: modelData.title
                count: String(modelData.shows.length)
                on: pick.catalogue.activeCluster.id === modelData.id
                onClicked: pick.catalogue.clusterId = modelData.id
            }
        }
    }
    Text {
        objectName: "clusterBlurb"
        visible: text !== ""
        Layout.fillWidth: true
        Layout.maximumWidth: 700
        Layout.bottomMargin: 16
        text: pick.catalogue.activeCluster.blurb
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(14)
        font.weight: Font.Medium
        font.italic: true
        color: Tokens.inkSecondary
        lineHeight: 1.1
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    DirectoryGrid {
        id: catalogueGrid
        objectName: "catalogueTiles"
        Layout.fillWidth: true
        env: pick.env
        scroller: pick.scroller
        showCount: pick.showCount
        model: pick.catalogue.tiles
        whyOf: (id) => pick.catalogue.whyOf(id)
        onOpenPodcast: (podcast) => pick.openPodcast(podcast)
    }
}
