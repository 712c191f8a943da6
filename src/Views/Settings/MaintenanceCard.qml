import QtQuick
import QtQuick.Layouts
import Tuvo

// Rebuilds the concept library from the analysed episodes, at once and apart from the draft.
SettingsCard {
    id: card
    required property AppStore store

    CardHeading {
        title: qsTr("Maintenance")
        help: qsTr("Recompute the concept galaxy from current AI analysis.")
    }
    GhostButtonStyle {
        objectName: "rebuildButton"
        text: qsTr("Rebuild concept index")
        symbol: "arrow.clockwise"
        onClicked: {
            const failure = card.store.rebuildConcepts();
            card.store.toast(failure !== "" ? failure : qsTr("Concepts rebuilt"));
        }
    }
}
