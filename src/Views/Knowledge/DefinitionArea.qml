import QtQuick
import QtQuick.Layouts
import Tuvo

// The drawer's definition: the text with Regenerate; else "Defining…" while a request runs; else,
// with complete AI settings, the last failure with Try again; else nothing. A definition present hides
// both the progress and any failure, so a regeneration that fails leaves the old text in place.
ColumnLayout {
    id: area
    required property string definition
    required property ConceptDefiner definer
    readonly property string phase: definition !== "" ? "defined"
                                     : definer.defining ? "defining"
                                     : definer.configured && definer.defineError !== "" ? "failed" : ""

    visible: phase !== ""
    spacing: 6

    Item { implicitHeight: 8 }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        EyebrowText { text: qsTr("Definition") }
        Item { Layout.fillWidth: true }
        Clickable {
            objectName: "regenerate"
            visible: area.phase === "defined"
            enabled: !area.definer.defining
            opacity: enabled ? 1 : 0.45
            text: qsTr("Regenerate")
            implicitWidth: regenerateLabel.implicitWidth + 4
            implicitHeight: regenerateLabel.implicitHeight + 4
            contentItem: Row {
                id: regenerateLabel
                spacing: 3
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow.clockwise"
                    size: 9
                    color: Tokens.inkTertiary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Regenerate")
                    font.family: Tokens.mono
                    font.pointSize: Tokens.pt(10)
                    font.weight: Font.Medium
                    color: Tokens.inkTertiary
                    textFormat: Text.PlainText
                }
            }
            onClicked: area.definer.regenerate()
        }
    }

    TextEdit {
        objectName: "definitionText"
        visible: area.phase === "defined"
        Layout.fillWidth: true
        text: Fmt.bounded(area.definition)
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
        textFormat: TextEdit.PlainText
        font.family: Tokens.serif
        font.pointSize: Tokens.pt(14.5)
        font.weight: Font.Medium
        color: Tokens.inkPrimary
        selectionColor: Qt.rgba(Tokens.brandOrange.r, Tokens.brandOrange.g, Tokens.brandOrange.b, 0.3)
        selectedTextColor: Tokens.inkPrimary
    }

    Row {
        objectName: "definingLine"
        visible: area.phase === "defining"
        spacing: 6
        Text {
            text: qsTr("Defining")
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(14)
            font.weight: Font.Medium
            font.italic: true
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
        Text {
            text: "…"
            font.family: Tokens.serif
            font.pointSize: Tokens.pt(14)
            font.weight: Font.Medium
            color: Tokens.inkTertiary
            textFormat: Text.PlainText
        }
    }

    FailureNote {
        objectName: "defineError"
        visible: area.phase === "failed"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft
        message: area.definer.defineError
        onRetry: area.definer.regenerate()
    }
}
