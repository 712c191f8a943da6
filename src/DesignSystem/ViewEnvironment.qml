import QtQuick
import Tuvo

// What the root view hands to everything inside it (backdrop, sidebar, pages, dock, toasts): the stores,
// the object store's main context, and the accent colour and interface language of the live settings.
// Pages and shared views take it as `env` and pass it on to the views they build.
QtObject {
    id: env
    required property AppStore store
    required property DownloadStore downloads
    required property TranscribeStore transcribes
    required property UpdateChecker updater
    required property TaskCenter taskCenter
    required property ModelContext modelContext
    property color brandAccent: Tokens.brandOrange
    property string appLanguage: "auto"
    property var locale: Qt.locale()
    readonly property QueueModel queue: QueueModel {
        context: env.modelContext
    }
}
