import QtQuick

// Stands in for AppStore: records the navigation and search calls the views make.
QtObject {
    // AppView: kind in the store's order (0 listen now, 1 browse, 2 library, 3 knowledge, 4 settings,
    // 5 show, 6 episode, 7 search) and the text of the last three.
    readonly property var kinds: ["listenNow", "browse", "library", "knowledge", "settings", "show", "episode", "search"]
    property var view: ({ kind: 0, text: "" })

    function make(name, text) {
        return { kind: kinds.indexOf(name), text: text || "" };
    }
    property string search: ""
    property var settings: ({ accentHex: "#d06a3a", bloomStrength: 0.85, showSecondaryBloom: true,
                              appLanguage: "en", userName: "" })
    property var toasts: []
    property QtObject player: QtObject {
        property var currentEpisodeID: null
        property bool isPlaying: false
    }
    property var calls: []

    function record(name, kind, text) {
        calls = calls.concat([name + ":" + kinds[kind] + (text ? ":" + text : "")]);
    }
    function goTo(kind, text) {
        record("goTo", kind, text);
        view = { kind: kind, text: text || "" };
    }
    function navigate(kind, text) {
        record("navigate", kind, text);
        view = { kind: kind, text: text || "" };
    }
    function updateSearch(text) {
        calls = calls.concat(["updateSearch:" + text]);
        search = text;
    }
}
