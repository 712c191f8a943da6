#pragma once

#include <QUrl>

// Every outside host Tuvo talks to, in one place. Each is a plain default that tests (and only C++ code)
// may point at a loopback server; the program itself never reads them from the command line or the
// environment, but for the model hub's standard HF_ENDPOINT (a mirror of the hub), as the hub's own tools
// allow.
struct Hosts
{
    QUrl directory; // public podcast directory: search, lookup, top charts
    QUrl anthropic; // messages API
    QUrl openai; // chat completions and the cloud transcription endpoint
    QUrl gemini; // generateContent
    QUrl website; // the product's web site: update manifest, share-link landing page
    QUrl modelHub; // the model hub the on-device models come from

    static Hosts &current();
    static Hosts defaults();

    // A host as text without trailing slashes, ready for a path to be appended.
    static QString base(const QUrl &host);
};
