import QtQuick

// Stands in for AppStore: records the navigation and search calls the views make.
QtObject {
    property var view: ({ kind: "listenNow", payload: "" })
    property string search: ""
    property var settings: ({ accentHex: "#d06a3a", bloomStrength: 0.85, showSecondaryBloom: true,
                              appLanguage: "en", userName: "" })
    property var toasts: []
    property QtObject player: QtObject {
        property var currentEpisodeID: null
        property bool isPlaying: false
    }
    property var calls: []

    function record(name, v) {
        calls = calls.concat([name + ":" + v.kind + (v.payload ? ":" + v.payload : "")]);
    }
    function goTo(v) {
        record("goTo", v);
        view = v;
    }
    function navigate(v) {
        record("navigate", v);
        view = v;
    }
    function updateSearch(text) {
        calls = calls.concat(["updateSearch:" + text]);
        search = text;
    }
}
