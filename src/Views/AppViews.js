.pragma library

// Navigation destinations as the views meet them: a kind ("show", "episode", "search", "listenNow",
// "browse", "library", "knowledge", "settings") and, for the first three, a payload (id or text).

function kindOf(view) {
    return view ? view.kind : "listenNow";
}

function payloadOf(view) {
    return view && view.payload !== undefined ? view.payload : "";
}

function make(kind, payload) {
    return { kind: kind, payload: payload === undefined ? "" : payload };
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

function same(a, b) {
    return kindOf(a) === kindOf(b) && payloadOf(a) === payloadOf(b);
}
