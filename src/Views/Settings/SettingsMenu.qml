pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tuvo

// A pop-up menu of the settings cards over `choices` ({value, label}); the entry whose value is
// `selection` is shown, none when no entry has it. A choice is reported by `picked`, also a choice of
// the entry shown. Return or Enter opens it, the arrows choose, Escape closes it.
T.ComboBox {
    id: menu
    property var choices: []
    property var selection
    signal picked(var value)

    model: choices
    textRole: "label"
    valueRole: "value"
    currentIndex: choices.findIndex(choice => choice.value === selection)
    displayText: currentIndex >= 0 ? choices[currentIndex].label : ""
    onActivated: index => picked(choices[index].value)

    implicitWidth: leftPadding + rightPadding
                   + Math.max(120, ...choices.map(choice => metrics.advanceWidth(choice.label)))
    implicitHeight: 32
    leftPadding: 12
    rightPadding: 32
    font.family: Tokens.sans
    font.pointSize: Tokens.pt(13)
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ComboBox
    // Opened on the key's release: the box itself takes a release of Return with its list open as the
    // choice of the highlighted entry, which would close a list opened on the press at once.
    Keys.onPressed: event => event.accepted = isReturn(event) && !popup.visible
    Keys.onReleased: event => {
        if (isReturn(event) && !popup.visible) {
            popup.open();
            event.accepted = true;
        }
    }

    function isReturn(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter;
    }

    FontMetrics {
        id: metrics
        font: menu.font
    }

    contentItem: Text {
        text: menu.displayText
        font: menu.font
        color: Tokens.inkPrimary
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    indicator: Icon {
        x: menu.width - width - 10
        anchors.verticalCenter: menu.verticalCenter
        name: "chevron.down"
        size: 12
        color: Tokens.inkTertiary
    }
    background: FieldBackground {
        focused: menu.visualFocus || menu.popup.visible
    }

    delegate: T.ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: 30
        leftPadding: 10
        rightPadding: 10
        text: modelData.label
        highlighted: menu.highlightedIndex === index
        contentItem: Text {
            text: entry.text
            font.family: menu.font.family
            font.pointSize: menu.font.pointSize
            font.weight: entry.index === menu.currentIndex ? Font.DemiBold : Font.Normal
            color: entry.highlighted ? "white" : Tokens.inkPrimary
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        background: Rectangle {
            radius: 6
            color: entry.highlighted ? Tokens.inkOnPaper : "transparent"
        }
    }

    popup: T.Popup {
        y: menu.height + 4
        width: Math.max(menu.width, menu.implicitWidth)
        implicitHeight: Math.min(list.contentHeight, 320) + topPadding + bottomPadding
        padding: 4
        contentItem: ListView {
            id: list
            clip: true
            implicitHeight: contentHeight
            model: menu.delegateModel
            currentIndex: menu.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }
        background: Rectangle {
            radius: 10
            color: "#fcfaf7"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.1)
        }
    }
}
