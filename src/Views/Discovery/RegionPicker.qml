pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tuvo

// The chart's region menu: the current region on a capsule; choosing a region, also the current one,
// shows all its genres and loads its chart again.
Clickable {
    id: picker
    required property TopChart chart

    objectName: "regionPicker"
    text: chart.regionName
    focusRadius: height / 2
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.ButtonMenu
    onClicked: menu.open()

    contentItem: Row {
        spacing: 5
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "globe"
            size: 11
            color: Tokens.inkSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: picker.chart.regionName
            font.family: Tokens.sans
            font.pointSize: Tokens.pt(12)
            font.weight: Font.Medium
            color: Tokens.inkSecondary
            textFormat: Text.PlainText
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.down"
            size: 9
            color: Tokens.inkSecondary
        }
    }
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(0, 0, 0, picker.down ? 0.08 : 0.04)
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.05)
    }

    Menu {
        id: menu
        objectName: "regionMenu"
        y: picker.height + 4
        Repeater {
            model: picker.chart.regions
            ChoiceMenuItem {
                required property iTunesRegion modelData
                objectName: "region-" + modelData.code
                text: modelData.name
                current: modelData.code === picker.chart.region
                onTriggered: picker.chart.selectRegion(modelData.code)
            }
        }
    }
}
