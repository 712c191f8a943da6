/*
 * Installs a speech model package and hands its files to the engine. downloadModel() fills a
 * staging folder, either by copying from a local hub folder (copyPackage()) or by following a
 * hub's manifest over the web (fetchManifest()), and renames it to the model's own name only when
 * everything is in. Both ways fill the same three folders, which createEngine() reads back, so the
 * folder constants tie writer and reader together. The calling thread waits while the main thread
 * does the network transfers, and errors go out as text through the `error` pointer.
 */
#include "Transcription/PocketSphinxBackend.h"

#include "Platform/FileTransfer.h"
#include "Platform/Hosts.h"
#include "Platform/WebAddress.h"
#include "Platform/WholeFile.h"
#include "Transcription/SpeechLibrary.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <future>

namespace {

// Folder names inside an installed model: feature parameters go in the first, the acoustic model
// in the second, the language model and dictionary in the third. Installed models are read by
// these names, so changing one orphans what is already on disk.
const QString kFront = QStringLiteral("MelSpectrogram.mlmodelc");
const QString kAcoustic = QStringLiteral("AudioEncoder.mlmodelc");
const QString kLanguage = QStringLiteral("TextDecoder.mlmodelc");

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

QString firstFile(const QString &folder, const QStringList &patterns, bool recursive = false)
{
    QDirIterator it(
        folder, patterns, QDir::Files, recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList found;
    while (it.hasNext())
        found.append(it.next());
    // Sorting makes the choice independent of directory order. It goes by path, not by pattern: in
    // one folder a.lm is taken before b.lm.bin, whichever pattern comes first in the list.
    found.sort();
    for (const QString &path : found)
        if (!QFileInfo(path).fileName().contains(QLatin1String("phone"))) // the phonetic model is not for words
            return path;
    return {};
}

// One file fetched through the main thread's network session while this worker thread waits for it.
bool fetchFile(const QUrl &url, const QString &destination, const std::function<void(qint64)> &onBytes,
    const CancelToken &cancel, QString *error)
{
    // `done`, `onBytes` and the other references live on this stack frame, which works because
    // get() below holds it until the transfer answers. Calling this on the main thread would hang,
    // since that thread has to run the transfer.
    std::promise<std::optional<WebFailure>> done;
    auto slot = std::make_shared<QPointer<FileTransfer>>();
    QMetaObject::invokeMethod(qApp, [&, slot] {
        *slot = FileTransfer::start(
            WebRequest(url).setDeadline(FileTransfer::kDefaultDeadlineMs), destination,
            [&onBytes](qint64 written, qint64) { onBytes(written); },
            [&done](const WebReply &reply) { done.set_value(reply.failure); });
    });
    // The handler can outlive this call, so it captures only the shared slot. The QPointer turns
    // null once the transfer is deleted, and a late cancel then does nothing.
    cancel.onCancel([slot] {
        QMetaObject::invokeMethod(qApp, [slot] {
            if (*slot)
                (*slot)->cancel();
        });
    });
    const std::optional<WebFailure> failure = done.get_future().get();
    if (!failure)
        return true;
    // The network's own words: the screens' advice on a failed audio download does not fit a model hub.
    const QString reason = failure->kind() == WebFailure::Kind::BadStatus
        ? QStringLiteral("the hub answered %1 for %2").arg(failure->httpStatus()).arg(url.path())
        : failure->description();
    return fail(error, reason);
}

// Accepts a path such as AudioEncoder.mlmodelc/mdef: at least two parts, the first being one of
// the three known folders. A leading slash, a backslash, an empty part, "." or ".." refuses it, so
// AudioEncoder.mlmodelc/../x is turned down.
bool safeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 2 || !(QStringList { kFront, kAcoustic, kLanguage }.contains(parts.first())))
        return false;
    return std::none_of(parts.begin(), parts.end(),
        [](const QString &p) { return p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."); });
}

} // namespace

QString PocketSphinxBackend::downloadModel(const QString &modelId, const QString &modelsFolder,
    const Progress &progress, const CancelToken &cancel, QString *error)
{
    const QUrl hub = Hosts::current().modelHub;
    const QString target = QDir(modelsFolder).filePath(modelId);
    const QString staging = target + QStringLiteral(".partial");
    // An interrupted earlier download may have left files here, and they would be moved in along
    // with the new ones.
    QDir(staging).removeRecursively();
    const bool fetched = hub.isLocalFile() ? copyPackage(hub.toLocalFile(), staging, progress, cancel, error)
        : WebAddress::isWeb(hub)           ? fetchManifest(hub, staging, progress, cancel, error)
                                           : fail(error,
                                               QCoreApplication::translate("PocketSphinxBackend",
                                                   "The model hub must be an http(s) address or a folder."));
    if (!fetched) {
        QDir(staging).removeRecursively();
        return {};
    }
    // The old model goes only now that the new one is whole, so a failed download leaves it in
    // place. It has to go before the rename, which does not replace an existing folder.
    QDir(target).removeRecursively();
    if (!QDir().rename(staging, target)) {
        QDir(staging).removeRecursively();
        fail(error, QCoreApplication::translate("PocketSphinxBackend", "Couldn't move the model into %1").arg(target));
        return {};
    }
    return target;
}

QList<QPair<QString, QString>> PocketSphinxBackend::packageFiles(const QString &hubFolder, QString *error)
{
    // The mdef file marks the acoustic model's folder and is looked for at any depth; the language
    // model and dictionary must lie directly in the hub folder.
    const QString mdef = firstFile(hubFolder, { QStringLiteral("mdef") }, true);
    const QString lm
        = firstFile(hubFolder, { QStringLiteral("*.lm.bin"), QStringLiteral("*.lm"), QStringLiteral("*.DMP") });
    const QString dict = firstFile(hubFolder, { QStringLiteral("*.dict") });
    if (mdef.isNull() || lm.isNull() || dict.isNull()) {
        fail(error, QCoreApplication::translate("PocketSphinxBackend", "No speech model package in %1").arg(hubFolder));
        return {};
    }
    const QDir acoustic = QFileInfo(mdef).absoluteDir();
    const QString featParams = acoustic.filePath(QStringLiteral("feat.params"));
    if (!QFile::exists(featParams)) {
        fail(error,
            QCoreApplication::translate(
                "PocketSphinxBackend", "The speech model package lacks its feature parameters."));
        return {};
    }
    QList<QPair<QString, QString>> copies;
    for (const QString &name : acoustic.entryList(QDir::Files))
        if (name != QLatin1String("feat.params") && name != QLatin1String("README"))
            copies.append({ acoustic.filePath(name), kAcoustic + QLatin1Char('/') + name });
    copies.append({ featParams, kFront + QStringLiteral("/feat.params") });
    copies.append({ lm, kLanguage + QStringLiteral("/") + QFileInfo(lm).fileName() });
    copies.append({ dict, kLanguage + QStringLiteral("/") + QFileInfo(dict).fileName() });
    return copies;
}

qint64 PocketSphinxBackend::folderPackageBytes(const QString &hubFolder)
{
    const QList<QPair<QString, QString>> copies = packageFiles(hubFolder, nullptr);
    if (copies.isEmpty())
        return -1;
    qint64 total = 0;
    for (const auto &copy : copies)
        total += QFileInfo(copy.first).size();
    return total;
}

qint64 PocketSphinxBackend::manifestBytes(const QByteArray &manifest)
{
    const QJsonArray files = QJsonDocument::fromJson(manifest).object().value(QLatin1String("files")).toArray();
    qint64 total = 0;
    for (const QJsonValue &file : files) {
        // A missing or non-numeric size becomes -1 and makes the whole manifest unusable: sizes
        // 100 and 250 give 350, but 100 and none give -1. The upper bound also keeps the cast to
        // qint64 in range.
        const double size = file.toObject().value(QLatin1String("size")).toDouble(-1);
        if (!(size >= 0 && size < 1e15)) // a manifest from outside: no negative or absurd sizes
            return -1;
        total += qint64(size);
    }
    return files.isEmpty() ? -1 : total;
}

QUrl PocketSphinxBackend::hubAddress(const QUrl &hub, const QString &modelId, const QString &relative)
{
    // Only the path changes, so the hub's scheme, host and port carry over: /models, tiny and
    // manifest.json make /models/tiny/manifest.json, with or without a slash after /models.
    QUrl url = hub;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + modelId + QLatin1Char('/') + relative);
    return url;
}

bool PocketSphinxBackend::copyPackage(const QString &hubFolder, const QString &staging, const Progress &progress,
    const CancelToken &cancel, QString *error)
{
    const QList<QPair<QString, QString>> copies = packageFiles(hubFolder, error); // source, path in the model folder
    if (copies.isEmpty())
        return false;

    qint64 total = 0, done = 0;
    for (const auto &copy : copies)
        total += QFileInfo(copy.first).size();
    for (const auto &[source, relative] : copies) {
        QFile in(source);
        WholeFile out(QDir(staging).filePath(relative));
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, QCoreApplication::translate("PocketSphinxBackend", "Couldn't copy %1").arg(source));
        if (!out.makeFolder() || !out.open())
            return fail(error, out.failure()->description());
        // Reads blocks of 1 MiB, so a large file never sits whole in memory and a cancel is
        // noticed between blocks.
        for (QByteArray block; !(block = in.read(1 << 20)).isEmpty();) {
            if (cancel.isCancelled())
                return fail(error, QStringLiteral("Cancelled"));
            if (!out.write(block))
                return fail(error, out.failure()->description());
            done += block.size();
            if (progress && total > 0)
                progress(double(done) / double(total));
        }
        // read() gives an empty block both at the end and on an error, so the loop's end alone
        // does not prove a full copy; this check must come before commit().
        if (in.error() != QFileDevice::NoError)
            return fail(error, QCoreApplication::translate("PocketSphinxBackend", "Couldn't copy %1").arg(source));
        if (!out.commit())
            return fail(error, out.failure()->description());
    }
    return true;
}

bool PocketSphinxBackend::fetchManifest(
    const QUrl &base, const QString &staging, const Progress &progress, const CancelToken &cancel, QString *error)
{
    // downloadModel() names the folder after the id plus ".partial", and completeBaseName() drops
    // only the last suffix, so an id with dots survives: tiny.v2.partial gives tiny.v2. A change
    // to the staging name must keep this true.
    const QString modelId = QFileInfo(staging).completeBaseName();
    auto address = [&](const QString &relative) { return hubAddress(base, modelId, relative); };
    const QString manifestPath = QDir(staging).filePath(QStringLiteral("manifest.json"));
    if (!fetchFile(
            address(QStringLiteral("manifest.json")), manifestPath, [](qint64) {}, cancel, error))
        return false;
    QFile manifestFile(manifestPath);
    manifestFile.open(QIODevice::ReadOnly);
    const QJsonArray files
        = QJsonDocument::fromJson(manifestFile.readAll()).object().value(QLatin1String("files")).toArray();
    manifestFile.close();
    // The manifest is only a list and must not be moved into the model folder with the files.
    QFile::remove(manifestPath);
    if (files.isEmpty())
        return fail(
            error, QCoreApplication::translate("PocketSphinxBackend", "The model hub's manifest lists no files."));

    qint64 total = 0, done = 0;
    for (const QJsonValue &file : files)
        total += qint64(file.toObject().value(QLatin1String("size")).toDouble());
    for (const QJsonValue &value : files) {
        const QJsonObject file = value.toObject();
        const QString path = file.value(QLatin1String("path")).toString();
        const qint64 size = qint64(file.value(QLatin1String("size")).toDouble(-1));
        const QByteArray sha = file.value(QLatin1String("sha256")).toString().toLatin1().toLower();
        // The manifest comes from outside: its paths must stay inside the model folder.
        if (!safeRelativePath(path))
            return fail(error,
                QCoreApplication::translate("PocketSphinxBackend", "The model hub's manifest names an unsafe path."));
        const QString destination = QDir(staging).filePath(path);
        // Bytes of the files already finished: with 100 of 300 done and 50 written, progress is
        // 150 / 300 = 0.5. The cap at 1.0 covers a file that runs longer than its declared size.
        const qint64 before = done;
        if (!fetchFile(
                address(path), destination,
                [&](qint64 written) {
                    if (progress && total > 0)
                        progress(std::min(1.0, double(before + written) / double(total)));
                },
                cancel, error))
            return false;
        // The file is read back from disk, so damage in writing shows as well. toHex() gives lower
        // case, hence the lowered manifest value; an entry without a size has -1 here and can
        // never match.
        QFile check(destination);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!check.open(QIODevice::ReadOnly) || !hash.addData(&check) || check.size() != size
            || hash.result().toHex() != sha)
            return fail(error,
                QCoreApplication::translate("PocketSphinxBackend", "The model file %1 failed its checksum.").arg(path));
        done += size;
    }
    return true;
}

std::shared_ptr<SpeechEngine> PocketSphinxBackend::createEngine(const EngineConfig &config, QString *error)
{
    const QDir folder(config.modelFolder);
    PocketSphinxEngine::Files files;
    files.acousticModel = folder.filePath(kAcoustic);
    files.featureParams = folder.filePath(kFront + QStringLiteral("/feat.params"));
    const QString language = folder.filePath(kLanguage);
    files.languageModel
        = firstFile(language, { QStringLiteral("*.lm.bin"), QStringLiteral("*.lm"), QStringLiteral("*.DMP") });
    files.dictionary = firstFile(language, { QStringLiteral("*.dict") });
    // Looks for one file from each part before loading, so an incomplete folder gives a clear
    // message; mdef stands for the whole acoustic model.
    if (!QFile::exists(files.featureParams)
        || !QFile::exists(QDir(files.acousticModel).filePath(QStringLiteral("mdef"))) || files.languageModel.isNull()
        || files.dictionary.isNull()) {
        fail(error,
            QCoreApplication::translate("PocketSphinxBackend", "The model folder %1 is incomplete.")
                .arg(config.modelFolder));
        return nullptr;
    }
    return SpeechLibrary::createEngine(files, config.modelId, error);
}
