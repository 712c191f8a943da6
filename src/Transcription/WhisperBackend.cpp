#include "Transcription/WhisperBackend.h"

#include "Models/LocalWhisperModel.h"
#include "Platform/FileTransfer.h"
#include "Platform/Hosts.h"
#include "Platform/WebAddress.h"
#include "Platform/WebRequest.h"
#include "Transcription/SpeechLibrary.h"
#include "Transcription/WhisperModelFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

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

// Runs `start` on the main thread, where the web layer lives, and waits for the answer it gives. A
// cancel ends the wait at once; the exchange, which hears the same cancel, drops its answer then.
template<typename T>
std::optional<T> onMainThread(const CancelToken &cancel, std::function<void(std::function<void(T)>)> start)
{
    struct Handoff
    {
        std::mutex lock;
        std::condition_variable ready;
        std::optional<T> value;
    };
    auto handoff = std::make_shared<Handoff>();
    QMetaObject::invokeMethod(qApp, [handoff, start] {
        start([handoff](T value) {
            std::lock_guard lock(handoff->lock);
            if (!handoff->value)
                handoff->value = std::move(value);
            handoff->ready.notify_all();
        });
    });
    std::unique_lock lock(handoff->lock);
    while (!handoff->value && !cancel.isCancelled())
        handoff->ready.wait_for(lock, std::chrono::milliseconds(20));
    return handoff->value;
}

// The words of a failed exchange with the hub.
QString hubFailure(const WebFailure &failure, const QUrl &url)
{
    if (failure.kind() == WebFailure::Kind::BadStatus)
        return tr("the model hub answered %1 for %2").arg(failure.httpStatus()).arg(url.fileName());
    if (const std::optional<FileFailure> &file = failure.fileFailure())
        return tr("the model file could not be written: %1").arg(file->reason());
    return failure.description();
}

// What the hub says of a file: where its bytes are, and their size and SHA-256.
struct HubFile
{
    QUrl download;
    QByteArray sha256; // lower-case hex
    qint64 size = -1;
    QString failure;
};

HubFile readHubAnswer(const WebReply &reply, const QUrl &address)
{
    HubFile file;
    if (reply.failure) {
        file.failure = hubFailure(*reply.failure, address);
        return file;
    }
    if (reply.status >= 300 && reply.status <= 399) {
        file.download = address.resolved(QUrl::fromEncoded(reply.header("Location")));
    } else if (reply.statusOk()) {
        file.download = address;
    } else {
        file.failure = hubFailure(WebFailure::badStatus(reply.status), address);
        return file;
    }
    QByteArray etag = reply.header("X-Linked-Etag");
    if (etag.isEmpty())
        etag = reply.header("ETag");
    etag = etag.trimmed();
    if (etag.startsWith("W/"))
        etag = etag.mid(2);
    file.sha256 = etag.replace('"', QByteArray()).toLower();
    bool ok = false;
    QByteArray size = reply.header("X-Linked-Size");
    if (size.isEmpty())
        size = reply.header("Content-Length");
    file.size = size.toLongLong(&ok);
    static const QRegularExpression sha(QStringLiteral("^[0-9a-f]{64}$"));
    if (!sha.match(QString::fromLatin1(file.sha256)).hasMatch())
        file.failure = tr("the model hub announced no SHA-256 for %1").arg(address.fileName());
    else if (!ok || file.size <= 0)
        file.failure = tr("the model hub announced no size for %1").arg(address.fileName());
    else if (!WebAddress::isWeb(file.download))
        file.failure = tr("the model hub sent %1 to an address that is not on the web").arg(address.fileName());
    return file;
}

// The hub answers the file's address with a redirect to where its bytes are, and names the file's SHA-256
// and size in that answer (X-Linked-Etag, X-Linked-Size) rather than in the one that serves them; the
// redirect is not followed, as the hub's own client does not follow it.
std::optional<HubFile> describe(const QUrl &address, const CancelTokenPtr &cancel)
{
    return onMainThread<HubFile>(*cancel, [address, cancel](std::function<void(HubFile)> give) {
        WebRequest(address).setFirstAnswer().setCancel(cancel).head(
            qApp, [address, give](const WebReply &reply) { give(readHubAnswer(reply, address)); });
    });
}

// Fetches the file into `staged`, on from the bytes a cut download kept there. Null when it came whole.
std::optional<std::optional<WebFailure>> fetch(const QUrl &url, const QString &staged, qint64 total,
    const SpeechEngineBackend::Progress &progress, const CancelTokenPtr &cancel)
{
    return onMainThread<std::optional<WebFailure>>(*cancel, [=](std::function<void(std::optional<WebFailure>)> give) {
        FileTransfer::Options options;
        options.resumable = true;
        FileTransfer::start(
            WebRequest(url).setDeadline(FileTransfer::kDefaultDeadlineMs).setCancel(cancel), staged,
            [progress, total](qint64 written, qint64) {
                if (progress && total > 0)
                    progress(std::min(1.0, double(written) / double(total)));
            },
            [give](const WebReply &reply) { give(reply.failure); }, options);
    });
}

// A failure that a later request may continue after.
bool resumable(const WebFailure &failure)
{
    return failure.kind() == WebFailure::Kind::ConnectionLost || failure.kind() == WebFailure::Kind::TimedOut;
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
    const QString name = QFileInfo(target).fileName();
    const QString cancelled = tr("the download was cancelled");
    // The web layer hears its own token; this one follows the run's.
    const CancelTokenPtr stop = CancelToken::make();
    cancel.onCancel([weak = std::weak_ptr<CancelToken>(stop)] {
        if (const CancelTokenPtr token = weak.lock())
            token->cancel();
    });

    const std::optional<HubFile> hub = describe(fileAddress(Hosts::current().modelHub, name), stop);
    if (!hub)
        return fail(error, cancelled), QString();
    if (!hub->failure.isNull())
        return fail(error, hub->failure), QString();
    // The staged file is named after the version it is of, so bytes of another are never continued.
    const QString staged = target + QLatin1Char('.') + QString::fromLatin1(hub->sha256);
    const QString partial = WholeFile::resumablePartialPath(staged);
    const auto giveUp = [&](const QString &reason) {
        QFile::remove(partial);
        QFile::remove(staged);
        // A download that leaves nothing leaves no folders either.
        QDir().rmdir(folder);
        QDir().rmdir(QFileInfo(folder).absolutePath());
        fail(error, reason);
        return QString();
    };
    for (const QString &stale : QDir(folder).entryList({ name + QStringLiteral(".*") }, QDir::Files))
        if (QDir(folder).filePath(stale) != partial)
            QFile::remove(QDir(folder).filePath(stale));
    // Bytes kept up to or past the end leave nothing to ask for; they are fetched again.
    if (QFileInfo(partial).size() >= hub->size)
        QFile::remove(partial);

    for (int attempt = 1;; ++attempt) {
        const std::optional<std::optional<WebFailure>> fetched
            = fetch(hub->download, staged, hub->size, progress, stop);
        // What a cancelled download kept is continued by the next one.
        if (!fetched || cancel.isCancelled())
            return fail(error, cancelled), QString();
        if (!*fetched)
            break;
        const WebFailure &failure = **fetched;
        if (!resumable(failure))
            return giveUp(hubFailure(failure, hub->download));
        if (attempt >= kAttempts)
            return fail(error, hubFailure(failure, hub->download)), QString();
    }
    if (QFileInfo(staged).size() != hub->size || sha256Of(staged) != hub->sha256)
        return giveUp(tr("the downloaded file does not match the SHA-256 the model hub announced, and was removed"));
    QFile::remove(target);
    if (!QFile::rename(staged, target))
        return giveUp(tr("the model file could not be put in place in %1").arg(folder));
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
