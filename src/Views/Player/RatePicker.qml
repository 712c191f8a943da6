pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tuvo

// The playback rate: its label (in the accent when not 1×) opens a menu of the presets with a check on
// the current one. A choice plays at once and is kept as the setting.
Clickable {
    id: picker
    required property AppStore store
    property color accent: Tokens.brandOrange

    readonly property double rate: store.player.playbackRate
    readonly property var presets: [0.75, 1, 1.25, 1.5, 1.75, 2, 2.5, 3]
    // Built the first time it opens.
    readonly property QtObject menu: menuHolder.popup

    implicitWidth: 44
    implicitHeight: 38
    focusRadius: 19
    hoverEnabled: true
    text: Fmt.rate(rate)
    Accessible.name: qsTr("Playback speed") + " " + text
    ToolTip.visible: hovered && !menuHolder.popupVisible
    ToolTip.text: qsTr("Playback speed")
    ToolTip.delay: 600
    onClicked: menuHolder.toggle()

    contentItem: Text {
        objectName: "rateLabel"
        text: picker.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Tokens.mono
        font.pointSize: Tokens.pt(11)
        font.weight: Font.DemiBold
        color: picker.rate !== 1 ? picker.accent : Tokens.inkPrimary
    }
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(0, 0, 0, picker.down ? 0.06 : (picker.hovered ? 0.03 : 0))
    }

    LazyPopup {
        id: menuHolder
        component: Menu {
            id: menu
            objectName: "rateMenu"
            y: -height - 6
            width: 112
            Instantiator {
                model: picker.presets
                delegate: ChoiceMenuItem {
                    required property real modelData
                    objectName: "rate-" + modelData
                    text: Fmt.rate(modelData)
                    current: modelData === picker.rate
                    labelFont: Qt.font({ family: Tokens.mono, pointSize: Tokens.pt(11.5) })
                    onTriggered: picker.store.choosePlaybackRate(modelData)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }
}
