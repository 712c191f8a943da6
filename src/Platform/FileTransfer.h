#pragma once

#include "Platform/WebExchange.h"
#include "Platform/WholeFile.h"

#include <QByteArrayView>
#include <functional>

struct TransferOptions
{
    bool resumable = false;
    // Tells whether the body's first bytes (FileTransfer::kStartBytes of them, or the whole body when
    // shorter) begin the kind of file asked for; a body refused here fails as WrongContent.
    std::function<bool(QByteArrayView start)> acceptsStart;
};

// One GET streamed into a file, on the main thread. The body goes to disk as it arrives (the reply's
// buffer is bounded) and the file appears under its name only once it is whole: every byte written and
// synced, as many as the server announced, and, where the caller says what the file must be, its first
// bytes of that kind. A status outside 2xx, a short body or a refused start leaves no file behind.
//
// A resumable transfer keeps what a cut transfer wrote (see WholeFile) and asks for the rest with a Range
// request; a server that answers 200 instead sends the whole file again, which replaces those bytes.
class FileTransfer final : public WebExchange
{
public:
    // `expected` is the whole file's length, -1 when the server announces none.
    using Progress = std::function<void(qint64 written, qint64 expected)>;

    using Options = TransferOptions;

    static constexpr qsizetype kStartBytes = 16;
    static constexpr qint64 kDefaultDeadlineMs = 3'600'000;

    // Starts the GET of `request` (give it a deadline, e.g. kDefaultDeadlineMs: a transfer has no cap).
    // `done` runs once, on the main thread, with the final response's status and headers; the transfer
    // deletes itself afterwards.
    static FileTransfer *start(const WebRequest &request, const QString &destination, Progress progress,
        WebRequest::Done done, Options options = {});

    // A user's cancel: ends with a Cancelled failure, never with a time-out.
    void cancel();

private:
    FileTransfer(const WebRequest &request, const QString &destination, Progress progress, WebRequest::Done done,
        Options options);
    void prepare(QNetworkRequest &request) override;
    void started() override;
    void ended(const std::optional<WebFailure> &failure) override;
    // Each gives the failure that refuses the body, if any.
    std::optional<WebFailure> takeHead();
    std::optional<WebFailure> takeBytes();
    std::optional<WebFailure> keep(QByteArray bytes);
    std::optional<WebFailure> complete();
    void onArrived();

    WholeFile m_file;
    Progress m_progress;
    WebRequest::Done m_done;
    Options m_options;
    qint64 m_resumeFrom = 0;
    qint64 m_expected = -1;
    bool m_headTaken = false;
    bool m_startChecked = false;
    QByteArray m_start; // the first bytes, held until they are checked
};
