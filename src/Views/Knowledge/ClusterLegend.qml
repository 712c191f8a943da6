pragma ComponentBehavior: Bound
import QtQuick
import Tuvo

// One dot in the cluster's colour and its name for each cluster the library holds.
Row {
    id: legend
    property var clusters: [] // cluster names, in the fixed order

    spacing: 10
    Repeater {
        model: legend.clusters
        Row {
            id: entry
            required property string modelData
            spacing: 5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 7
                height: 7
                radius: 3.5
                color: ConceptClusters.color(entry.modelData)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(entry.modelData)
                font.family: Tokens.sans
                font.pointSize: Tokens.pt(11.5)
                font.weight: Font.Medium
                color: Tokens.inkSecondary
                textFormat: Text.PlainText
            }
        }
    }
}
