#pragma once

#include <QString>
#include <QUrl>

// The one rule for what the program fetches or hands to the browser: an http or https address with a host.
// Addresses come from feeds, directory replies, providers' settings and pasted text, so nothing else (file:,
// data:, ftp:, a bare path) is ever opened from them.
namespace WebAddress {

bool isWeb(const QUrl &url);
// A web address over https: what a reply from the network may send the browser to.
bool isSecureWeb(const QUrl &url);

// `text` read as written, when it is a web address; else an invalid address. Qt's tolerant reading would
// quietly repair a malformed address into some other one.
QUrl fromText(const QString &text);

} // namespace WebAddress
