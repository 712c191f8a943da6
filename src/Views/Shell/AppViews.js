.pragma library

// Navigation destinations as the views meet them: AppView values with a kind (its enumeration, in the
// store's order) and a text (the show id, episode id or search text of the last three kinds).
const kinds = ["listenNow", "browse", "library", "knowledge", "settings", "show", "episode", "search"];

function kindOf(view) {
    return view ? kinds[view.kind] || "listenNow" : "listenNow";
}

function payloadOf(view) {
    return view && view.text ? view.text : "";
}

// The enumeration value of a kind name, as the store's goTo and navigate take it.
function kindValue(name) {
    return kinds.indexOf(name);
}

// The page's identity: a page keeps its state while this text stays the same. The search text is not
// part of it, so typing does not rebuild the search page.
function identifier(view) {
    const kind = kindOf(view);
    switch (kind) {
    case "show": return "show-" + payloadOf(view);
    case "episode": return "episode-" + payloadOf(view);
    case "search": return "search";
    case "listenNow": return "listen-now";
    default: return kind;
    }
}
