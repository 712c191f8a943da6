#include "Transcription/WhisperBackend.h"

#include "Models/LocalWhisperModel.h"
#include "Platform/Hosts.h"
#include "Platform/Network.h"
#include "Transcription/SpeechLibrary.h"
#include "Transcription/WhisperModelFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kTimeoutMs = 60'000;

QString tr(const char *text)
{
    return QCoreApplication::translate("WhisperBackend", text);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// An answer that work on the main thread hands to the worker thread waiting for it. The worker stops
// waiting when its work is cancelled; what the main thread hands over later is then dropped.
template<typename T> class Handoff
{
public:
    void give(T value)
    {
        std::lock_guard lock(m_lock);
        if (!m_value)
            m_value = std::move(value);
        m_ready.notify_all();
    }
    std::optional<T> take(const CancelToken &cancel)
    {
        std::unique_lock lock(m_lock);
        while (!m_value && !cancel.isCancelled())
            m_ready.wait_for(lock, std::chrono::milliseconds(20));
        return m_value;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::optional<T> m_value;
};

// Runs `start` on the main thread, which makes a reply and answers through the handoff; a cancel aborts
// that reply.
template<typename T>
std::optional<T> onMainThread(
    const CancelToken &cancel, std::function<QNetworkReply *(std::shared_ptr<Handoff<T>>)> start)
{
    auto handoff = std::make_shared<Handoff<T>>();
    auto reply = std::make_shared<QPointer<QNetworkReply>>();
    QMetaObject::invokeMethod(qApp, [handoff, reply, start] { *reply = start(handoff); });
    cancel.onCancel([reply] {
        QMetaObject::invokeMethod(qApp, [reply] {
            if (*reply)
                (*reply)->abort();
        });
    });
    return handoff->take(cancel);
}

QNetworkRequest hubRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Tuvo/0.1 (macOS)"));
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The hash is of the file's bytes as they are.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

QString transportFailure(QNetworkReply *reply)
{
    return tr("the model hub could not be reached: %1").arg(reply->errorString());
}

// What the hub says of a file: where its bytes are, and their size and SHA-256.
struct HubFile
{
    QUrl download;
    QByteArray sha256; // lower-case hex
    qint64 size = -1;
    QString failure;
};

// The hub answers the file's address with a redirect to where its bytes are, and names the file's SHA-256
// and size in that answer (X-Linked-Etag, X-Linked-Size) rather than in the one that serves them; the
// redirect is not followed, as the hub's own client does not follow it.
std::optional<HubFile> describe(const QUrl &address, const CancelToken &cancel)
{
    return onMainThread<HubFile>(cancel, [address](std::shared_ptr<Handoff<HubFile>> handoff) {
        QNetworkRequest request = hubRequest(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = Network::shared()->head(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, handoff, address] {
            reply->deleteLater();
            HubFile file;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status == 0) {
                file.failure = transportFailure(reply);
                return handoff->give(file);
            }
            if (status >= 300 && status < 400) {
                file.download = address.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
            } else if (status >= 200 && status < 300) {
                file.download = address;
            } else {
                file.failure = tr("the model hub answered %1 for %2").arg(status).arg(address.fileName());
                return handoff->give(file);
            }
            QByteArray etag = reply->rawHeader("X-Linked-Etag");
            if (etag.isEmpty())
                etag = reply->rawHeader("ETag");
            etag = etag.trimmed();
            if (etag.startsWith("W/"))
                etag = etag.mid(2);
            file.sha256 = etag.replace('"', QByteArray()).toLower();
            bool ok = false;
            QByteArray size = reply->rawHeader("X-Linked-Size");
            if (size.isEmpty())
                size = reply->rawHeader("Content-Length");
            file.size = size.toLongLong(&ok);
            static const QRegularExpression sha(QStringLiteral("^[0-9a-f]{64}$"));
            if (!sha.match(QString::fromLatin1(file.sha256)).hasMatch())
                file.failure = tr("the model hub announced no SHA-256 for %1").arg(address.fileName());
            else if (!ok || file.size <= 0)
                file.failure = tr("the model hub announced no size for %1").arg(address.fileName());
            else if (!file.download.isValid()
                || (file.download.scheme() != QLatin1String("https")
                    && file.download.scheme() != QLatin1String("http")))
                file.failure = tr("the model hub sent %1 to an address that is not on the web").arg(address.fileName());
            handoff->give(file);
        });
        return reply;
    });
}

// How one GET of the rest of a file into its partial file ended.
struct Fetched
{
    QString failure; // null when the whole body came
    bool resumable = false; // the connection broke: the bytes so far are kept and the rest can be asked for
};

// Appends the rest of the file from the server to `part`, asking for it from where `part` ends.
std::optional<Fetched> fetchRest(const QUrl &url, const QString &part, qint64 total,
    const SpeechEngineBackend::Progress &progress, const CancelToken &cancel)
{
    return onMainThread<Fetched>(cancel, [=](std::shared_ptr<Handoff<Fetched>> handoff) -> QNetworkReply * {
        auto file = std::make_shared<QFile>(part);
        if (!file->open(QIODevice::ReadWrite | QIODevice::Append)) {
            handoff->give({ tr("the model file could not be written: %1").arg(file->errorString()), false });
            return nullptr;
        }
        const qint64 from = file->size();
        QNetworkRequest request = hubRequest(url);
        if (from > 0)
            request.setRawHeader("Range", "bytes=" + QByteArray::number(from) + '-');
        QNetworkReply *reply = Network::shared()->get(request);
        reply->setReadBufferSize(1 << 20);
        struct State
        {
            bool headTaken = false;
            QString refused; // the answer is not the bytes asked for, or they could not be written
        };
        auto state = std::make_shared<State>();
        auto take = [reply, file, state, from, total, progress] {
            if (!state->refused.isNull())
                return;
            if (!state->headTaken) {
                state->headTaken = true;
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                const QByteArray range = reply->rawHeader("Content-Range");
                if (status == 200 && from > 0) {
                    file->resize(0); // the server sends the whole file again
                } else if (status == 206 && !range.startsWith("bytes " + QByteArray::number(from) + '-')) {
                    state->refused = tr("the model hub sent another part of the file than the one asked for");
                } else if (status != 200 && status != 206) {
                    state->refused = tr("the model hub answered %1 for the model file").arg(status);
                }
                if (!state->refused.isNull())
                    return reply->abort();
            }
            while (reply->bytesAvailable() > 0) {
                const QByteArray chunk = reply->read(1 << 20);
                if (file->write(chunk) != chunk.size()) {
                    state->refused = tr("the model file could not be written: %1").arg(file->errorString());
                    return reply->abort();
                }
            }
            if (progress && total > 0)
                progress(std::min(1.0, double(file->size()) / double(total)));
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, file, state, handoff, take] {
            reply->deleteLater();
            if (reply->error() == QNetworkReply::NoError)
                take();
            const bool flushed = file->flush();
            file->close();
            if (!state->refused.isNull())
                return handoff->give({ state->refused, false });
            if (reply->error() != QNetworkReply::NoError)
                return handoff->give({ transportFailure(reply), true });
            if (!flushed)
                return handoff->give({ tr("the model file could not be written: %1").arg(file->errorString()), false });
            handoff->give({ QString(), false });
        });
        return reply;
    });
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

} // namespace

QUrl WhisperBackend::fileAddress(const QUrl &hub, const QString &file)
{
    QUrl url = hub;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("ggerganov/whisper.cpp/resolve/main/") + file);
    return url;
}

QString WhisperBackend::modelFile(const QString &folder, const QString &modelId)
{
    const std::optional<LocalWhisperModel> model = LocalWhisperModels::fromId(modelId);
    if (!model)
        return {};
    return QDir(folder).filePath(QString::fromLatin1(LocalWhisperModels::choice(*model).hubFile));
}

QString WhisperBackend::folderFor(const QString &modelsFolder, const QString &modelId)
{
    return QDir(modelsFolder).filePath(QStringLiteral("whisper.cpp/") + modelId);
}

QString WhisperBackend::downloadModel(const QString &modelId, const QString &modelsFolder, const Progress &progress,
    const CancelToken &cancel, QString *error)
{
    const QString folder = folderFor(modelsFolder, modelId);
    const QString target = modelFile(folder, modelId);
    if (target.isNull())
        return fail(error, tr("there is no model %1").arg(modelId)), QString();
    if (!QDir().mkpath(folder))
        return fail(error, tr("the folder %1 could not be made").arg(folder)), QString();
    const QString name = QFileInfo(target).fileName();
    const QString cancelled = tr("the download was cancelled");

    const std::optional<HubFile> hub = describe(fileAddress(Hosts::current().modelHub, name), cancel);
    if (!hub)
        return fail(error, cancelled), QString();
    if (!hub->failure.isNull())
        return fail(error, hub->failure), QString();
    const QString part = target + QLatin1Char('.') + QString::fromLatin1(hub->sha256) + QStringLiteral(".part");
    // What an earlier version of the file left behind can never be resumed.
    for (const QString &stale : QDir(folder).entryList({ name + QStringLiteral(".*.part") }, QDir::Files))
        if (QDir(folder).filePath(stale) != part)
            QFile::remove(QDir(folder).filePath(stale));

    for (int attempt = 1;; ++attempt) {
        const qint64 have = QFileInfo(part).size();
        if (have > hub->size)
            QFile::remove(part);
        if (have == hub->size)
            break;
        const std::optional<Fetched> fetched = fetchRest(hub->download, part, hub->size, progress, cancel);
        if (!fetched || cancel.isCancelled())
            return fail(error, cancelled), QString();
        if (fetched->failure.isNull())
            continue;
        if (!fetched->resumable || attempt >= kAttempts)
            return fail(error, fetched->failure), QString();
    }
    if (sha256Of(part) != hub->sha256) {
        QFile::remove(part);
        return fail(error,
                   tr("the downloaded file does not match the SHA-256 the model hub announced, and was removed")),
               QString();
    }
    QFile::remove(target);
    if (!QFile::rename(part, target))
        return fail(error, tr("the model file could not be put in place in %1").arg(folder)), QString();
    if (progress)
        progress(1.0);
    return folder;
}

std::shared_ptr<SpeechEngine> WhisperBackend::createEngine(const EngineConfig &config, QString *error)
{
    const QString file = modelFile(config.modelFolder, config.modelId);
    if (file.isNull())
        return fail(error, tr("there is no model %1").arg(config.modelId)), nullptr;
    if (const QString wrong = WhisperModelFile::checkFile(file); !wrong.isNull())
        return fail(error, wrong), nullptr;
    return SpeechLibrary::createEngine(file, error);
}
