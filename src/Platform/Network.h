#pragma once

class QNetworkAccessManager;

// The process's two HTTP sessions, both living on the main thread.
namespace Network {

// Feeds, directory, artwork, update manifest and audio: backed by the shared URL cache, 64 MiB in memory
// above 256 MiB on disk ("tuvo-url-cache" under the cache folder). Audio and model downloads ask for
// their responses not to be kept.
QNetworkAccessManager *shared();

// AI providers and cloud transcription: never cached, because keys travel in addresses and headers and
// replies hold transcript text.
QNetworkAccessManager *uncached();

} // namespace Network
