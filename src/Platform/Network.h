#pragma once

class QNetworkAccessManager;

// The process's two HTTP sessions, both living on the main thread.
namespace Network {

// Feeds, directory, artwork, update manifest and audio: backed by the shared disk cache
// ("tuvo-url-cache" under the cache folder, 256 MiB).
QNetworkAccessManager *shared();

// AI providers and cloud transcription: never cached, because keys travel in addresses and headers and
// replies hold transcript text.
QNetworkAccessManager *uncached();

} // namespace Network
