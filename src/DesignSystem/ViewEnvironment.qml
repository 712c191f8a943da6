import QtQuick
import Tuvo

// What the root view hands to everything inside it (backdrop, sidebar, pages, dock, toasts): the stores,
// the object store's main context, and the accent colour and interface language of the live settings.
// Pages and shared views take it as `env` and pass it on to the views they build.
QtObject {
    property var store: null        // AppStore
    property var downloads: null    // DownloadStore
    property var transcribes: null  // TranscribeStore
    property var updater: null      // UpdateChecker
    property var taskCenter: null   // TaskCenter
    property var modelContext: null // the main ModelContext
    property color brandAccent: Tokens.brandOrange
    property string appLanguage: "auto"
    property var locale: Qt.locale()
    // The queued episodes' ids, each mapped to true: `env.queueIDs[episode.id] === true`.
    property var queueIDs: ({})

    // An interface text in the current language (English when no translation exists).
    function tr(text) {
        // Reading the code makes every binding that translates follow a change of language.
        return L10n.code.length >= 0 ? L10n.lookup(text) : text;
    }
}
