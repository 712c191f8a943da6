#pragma once

#include "LoopbackServer.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

// The model hub on a loopback server, answering as the hub does: the address of a model file is answered
// with a redirect that names the file's SHA-256 and size (X-Linked-Etag, X-Linked-Size), and the address
// it redirects to (bytesPath) with the file's bytes, from the offset a Range header asks for. The routes
// stay with the server when the hub goes.
class LoopbackHub
{
public:
    explicit LoopbackHub(LoopbackServer &server) : m_server(server) { }

    // Serves `bytes` as the file of the model `modelId`; `announced` replaces the SHA-256 named for it.
    void serve(const QString &modelId, const QByteArray &bytes, const QByteArray &announced = {});
    // The next answer with the file's bytes breaks off after this many of them.
    void cutNextAfter(qint64 bytes) { m_pace->cutAfter = bytes; }
    // The bytes go in pieces of 64 KiB this far apart: a download under way for as long as a test needs.
    void setPieceDelay(int ms) { m_pace->pieceDelayMs = ms; }

    // The hub's address, for Hosts::current().modelHub.
    QUrl address() const { return m_server.url(); }
    // Where the redirect for the file of `modelId` points.
    static QString bytesPath(const QString &modelId);
    // The Range headers of the requests for the file's bytes so far, "" for one that asked for all.
    QList<QByteArray> byteRequests() const;

private:
    struct Pace
    {
        std::atomic<qint64> cutAfter = -1;
        std::atomic_int pieceDelayMs = 0;
    };

    LoopbackServer &m_server;
    std::shared_ptr<Pace> m_pace = std::make_shared<Pace>();
};
