#pragma once

#include "Artwork/ImageMemoryCache.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

// The artwork fetches in flight: one per address however many covers ask for it at once. The body is
// taken in under kMaxBytes (a larger one is refused as it arrives, never held), decoded off the main
// thread, and a picture is kept in ImageMemoryCache; bytes that are no picture are kept nowhere, the
// URL cache's copy of them included. A fetch whose askers have all gone is aborted. Main thread only.
namespace ArtworkFetch {

// Far above any cover worth showing (a 3000-pixel PNG is a few megabytes).
inline constexpr qint64 kMaxBytes = 10LL * 1024 * 1024;

using Done = std::function<void(const std::optional<ImageMemoryCache::Decoded> &decoded)>;

// Fetches `url` for `asker`; `done` runs once, with the picture or with none, unless `asker` cancels or
// is destroyed first. `url` must be a web address.
void request(const QUrl &url, QObject *asker, Done done);
void cancel(const QUrl &url, QObject *asker);

} // namespace ArtworkFetch
