/*
 * Uploads an audio file to the transcription endpoint and turns the JSON reply into lines. The key
 * is checked first; then a worker thread writes the whole multipart body to a temporary file, and
 * back on the thread of the context object that file is posted and the reply parsed. One boundary
 * serves both the body and the Content-Type header, which must agree. Failures reach the caller
 * through the completion, as an error beside an empty result.
 */
#include "Transcription/WhisperService.h"

#include "Platform/Hosts.h"
#include "Platform/WebRequest.h"
#include "Platform/WholeFile.h"
#include "Text/ProviderKey.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUuid>
#include <QtConcurrent>
#include <limits>

namespace {

// 1 << 20 is 1,048,576 bytes: the audio is copied 1 MiB at a time, so the memory the copy needs
// does not grow with the length of the recording.
constexpr qint64 kCopyBlock = 1 << 20;
const QByteArray kCrlf = QByteArrayLiteral("\r\n");

// The empty line made by the doubled CRLF ends the part's headers. The CRLF after the value
// belongs to the delimiter that follows, so the next part can start directly with its two dashes.
QByteArray makePart(const QByteArray &boundary, const QByteArray &name, const QByteArray &value)
{
    return "--" + boundary + kCrlf + "Content-Disposition: form-data; name=\"" + name + "\"" + kCrlf + kCrlf + value
        + kCrlf;
}

QString upperUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString trimSpacesAndTabs(const QString &text)
{
    // Both ends move inwards and stop when they meet, so a text of blanks only gives an empty
    // string, which transcribe reports as a missing key. Line breaks are not trimmed: they stay in
    // the key for the control character check.
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString utf8OrEmpty(const QByteArray &bytes)
{
    // hasError() tells about bytes already decoded, so it has to be asked after the conversion.
    // Bytes that are not UTF-8 give a null string instead of text full of replacement characters.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    return decoder.hasError() ? QString() : text;
}

} // namespace

QString WhisperService::buildMultipartBodyFile(const QByteArray &boundary, const QString &model,
    const QString &language, const QString &audioFilePath, QString *error)
{
    // A new UUID for each body keeps two transcriptions running at once from writing to the same
    // file.
    const QString path = QDir::temp().filePath(QStringLiteral("whisper-") + upperUuid() + QStringLiteral(".body"));
    WholeFile body(path, true);
    QFile audio(audioFilePath);
    // Failing exits go through here, so the partly written file is discarded and the null path is
    // returned together. transcribe recognises a failed build by that null path.
    auto fail = [&](const QString &reason) {
        body.discard();
        if (error)
            *error = reason;
        return QString();
    };
    auto put = [&body](const QByteArray &bytes) { return body.write(bytes); };
    if (!body.open())
        return fail(body.failure()->description());

    // The verbose format with segment timestamps asks for the "segments" list, whose start and end
    // times resultFromReply needs to make lines.
    QByteArrayList parts
        = { makePart(boundary, "model", model.toUtf8()), makePart(boundary, "response_format", "verbose_json"),
              makePart(boundary, "timestamp_granularities[]", "segment") };
    // Only a null language leaves the field out; an empty string that is not null is still sent as
    // a field.
    if (!language.isNull())
        parts.append(makePart(boundary, "language", language.toUtf8()));
    for (const QByteArray &part : parts)
        if (!put(part))
            return fail(body.failure()->description());

    // Only the file's name goes into the header, not its directory. The header ends in an empty
    // line, and the raw audio follows it directly.
    const QByteArray fileHeader = "--" + boundary + kCrlf + "Content-Disposition: form-data; name=\"file\"; filename=\""
        + QFileInfo(audioFilePath).fileName().toUtf8() + "\"" + kCrlf + "Content-Type: application/octet-stream" + kCrlf
        + kCrlf;
    if (!put(fileHeader))
        return fail(body.failure()->description());
    if (!audio.open(QIODevice::ReadOnly))
        return fail(audio.errorString());
    for (;;) {
        const QByteArray block = audio.read(kCopyBlock);
        // read() gives an empty block both at the end of the file and on an error, so error() has
        // to tell them apart. Without that check a failed read would pass for the end, and a
        // shortened recording would be uploaded.
        if (block.isEmpty()) {
            if (audio.error() != QFileDevice::NoError)
                return fail(audio.errorString());
            break;
        }
        if (!put(block))
            return fail(body.failure()->description());
    }
    // The first CRLF ends the audio, and the dashes after the boundary mark it as the last one.
    // commit() runs only if this write succeeded.
    if (!put(kCrlf + "--" + boundary + "--" + kCrlf) || !body.commit())
        return fail(body.failure()->description());
    return path;
}

std::optional<WhisperResult> WhisperService::resultFromReply(const QByteArray &reply, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = QCoreApplication::translate("WhisperService", "The transcription reply could not be read: %1")
                         .arg(reason);
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply, &parseError);
    // Valid JSON that is no object, such as [1], also ends here; it has no parse error to show,
    // hence the fixed reason.
    if (!doc.isObject())
        return fail(
            parseError.error != QJsonParseError::NoError ? parseError.errorString() : QStringLiteral("not an object"));
    const QJsonObject root = doc.object();
    if (!root.value(QLatin1String("text")).isString())
        return fail(QStringLiteral("no \"text\""));
    WhisperResult result;
    result.text = root.value(QLatin1String("text")).toString();
    if (root.value(QLatin1String("language")).isString())
        result.language = root.value(QLatin1String("language")).toString();

    const QJsonValue segments = root.value(QLatin1String("segments"));
    // A missing or null list is accepted: toArray() then gives an empty array, and the result
    // holds the text but no lines.
    if (!segments.isUndefined() && !segments.isNull() && !segments.isArray())
        return fail(QStringLiteral("\"segments\" is not a list"));
    // Minus infinity makes the pause before the first segment infinite, so the first line is
    // marked as a new speaker without a special case.
    double previousEnd = -std::numeric_limits<double>::infinity();
    for (const QJsonValue &value : segments.toArray()) {
        // A value that is no object becomes an empty one and fails the check below. One bad
        // segment refuses the whole reply.
        const QJsonObject segment = value.toObject();
        const QJsonValue start = segment.value(QLatin1String("start"));
        const QJsonValue end = segment.value(QLatin1String("end"));
        const QJsonValue text = segment.value(QLatin1String("text"));
        if (!start.isDouble() || !end.isDouble() || !text.isString())
            return fail(QStringLiteral("a segment lacks \"start\", \"end\" or \"text\""));
        // A pause of more than four seconds is taken as a change of voice.
        const bool newSpeaker = start.toDouble() - previousEnd > 4.0;
        // The id is the list's size before the append, so ids count from 0. After a segment ending
        // at 3.0, one starting at 7.9 leaves a pause of 4.9 and is marked, with its start floored
        // to 7; one starting at 7.0 leaves exactly 4 and is not.
        result.lines.append({ result.lines.size(), std::floor(start.toDouble()), text.toString().trimmed(),
            newSpeaker ? QStringLiteral("Speaker") : QString() });
        // The end is kept unrounded, so pauses are measured from the reply's own times and not
        // from the floored ones.
        previousEnd = end.toDouble();
    }
    return result;
}

void WhisperService::transcribe(const QString &audioFilePath, const QString &apiKey, const QString &model,
    const QString &language, const CancelTokenPtr &cancel, QObject *context, Completion done)
{
    const QString key = trimSpacesAndTabs(apiKey);
    if (key.isEmpty() || ProviderKey::hasControlCharacter(key)) {
        const auto kind = key.isEmpty() ? WhisperError::MissingKey : WhisperError::InvalidKey;
        // Queued even though the outcome is already known, so the completion does not run before
        // transcribe has returned.
        QMetaObject::invokeMethod(
            context, [done, kind] { done({}, WhisperError::of(kind)); }, Qt::QueuedConnection);
        return;
    }
    // The UUID has only hex digits and hyphens, so Latin-1 loses nothing. With the prefix the
    // boundary has 45 characters, within the 70 that multipart allows; nothing searches the audio
    // for it, so its randomness is what keeps the two apart.
    const QByteArray boundary = "Boundary-" + upperUuid().toLatin1();
    struct Built
    {
        QString path;
        QString error;
    };
    // Copying the audio into the body takes a while for long episodes, so it happens off the main thread.
    auto *watcher = new QFutureWatcher<Built>(context);
    // Connected before setFuture below, so the end of a very quick build is not missed.
    QObject::connect(watcher, &QFutureWatcher<Built>::finished, context, [=] {
        const Built built = watcher->result();
        watcher->deleteLater();
        if (built.path.isNull())
            return done({}, WhisperError::of(WhisperError::File, built.error));
        auto *body = new QFile(built.path);
        // The body file goes once the upload has ended, and with the device if its context went first.
        QObject::connect(body, &QObject::destroyed, [path = built.path] { QFile::remove(path); });
        // The build itself does not look at the token, so a cancel made during the copy takes
        // effect here, before anything is sent.
        if ((cancel && cancel->isCancelled()) || !body->open(QIODevice::ReadOnly)) {
            // Read before the delete, which destroys the device and, through the connection above,
            // removes the file.
            const QString reason = body->errorString();
            delete body;
            return done({},
                cancel && cancel->isCancelled() ? WhisperError::of(WhisperError::Cancelled)
                                                : WhisperError::of(WhisperError::File, reason));
        }
        QUrl url = Hosts::current().openai;
        url.setPath(QStringLiteral("/v1/audio/transcriptions"));
        WebRequest(url)
            .setPrivate()
            .setMaxBytes(kMaxReplyBytes)
            .setCancel(cancel)
            .setHeader("Authorization", "Bearer " + key.toUtf8())
            .setHeader("Content-Type", "multipart/form-data; boundary=" + boundary)
            .setHeader("Content-Length", QByteArray::number(body->size()))
            .post(body, context, [done, path = built.path](const WebReply &reply) {
                QFile::remove(path);
                // Without a failure the kind is Other, which matches neither of the two tests
                // below.
                const auto kind = reply.failure ? reply.failure->kind() : WebFailure::Kind::Other;
                if (kind == WebFailure::Kind::Cancelled)
                    return done({}, WhisperError::of(WhisperError::Cancelled));
                // The shift turns bytes into megabytes for the message: 67,108,864 >> 20 is 64.
                if (kind == WebFailure::Kind::TooLarge)
                    return done({},
                        WhisperError::of(WhisperError::Reply,
                            QCoreApplication::translate(
                                "WhisperService", "The transcription reply could not be read: it is larger than %1 MB")
                                .arg(kMaxReplyBytes >> 20)));
                // Tested before the general failure, so an error status is reported with its
                // number and the server's own text even if the request also carries a failure.
                if (reply.status != 0 && !reply.statusOk()) {
                    WhisperError e = WhisperError::of(WhisperError::Http, utf8OrEmpty(reply.body));
                    e.status = reply.status;
                    return done({}, e);
                }
                if (reply.failure)
                    return done({}, WhisperError::transport(*reply.failure));
                QString reason;
                const std::optional<WhisperResult> result = resultFromReply(reply.body, &reason);
                if (!result)
                    return done({}, WhisperError::of(WhisperError::Reply, reason));
                done(*result, std::nullopt);
            });
    });
    // The lambda copies what it uses, because transcribe may have returned before the worker reads
    // it.
    watcher->setFuture(QtConcurrent::run([=] {
        Built built;
        built.path = buildMultipartBodyFile(boundary, model, language, audioFilePath, &built.error);
        return built;
    }));
}
