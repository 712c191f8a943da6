/*
 * Puts four kinds of question to a language model into text, sends them through an exchange and
 * reads the JSON that comes back into typed results. Long transcripts are stamped and cut on a
 * pool thread, then handed to exchangeJSON, which chains interpret and one of the read functions
 * onto the reply. Over HTTP, call checks the configuration, AIProviderWire shapes the request and
 * send posts it from the application's thread. Failures travel as AIResult values along the same
 * futures, so a later stage passes an earlier error on. Replies are taken as unreliable: wrongly
 * typed parts are dropped and long ones cut.
 */
#include "AI/AIService.h"

#include "AI/AIPrompts.h"
#include "AI/AIProviderWire.h"
#include "Platform/Logging.h"
#include "Platform/WebRequest.h"
#include "Text/Blanks.h"
#include "Text/Graphemes.h"
#include "Text/ProviderKey.h"
#include "Text/Seconds.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QStringDecoder>
#include <QThreadPool>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Counted in user-perceived characters, with stamps and line ends included, not in bytes or
// tokens.
constexpr qsizetype kTranscriptCap = 150'000;
// Bounds the buffer set aside before lines are added. With the present cap 150,000 + 1,024 =
// 151,024 is the smaller number, so that is what gets reserved.
constexpr qsizetype kReserveCap = 200'000;
constexpr qsizetype kExcerptCap = 30'000;
constexpr qsizetype kSnippetCap = 800;
constexpr qsizetype kMentionsSent = 6;
// What a provider can make the program keep, generous beside what the prompts ask for (a summary of 4-7
// sentences, 12-20 takeaways of one sentence each, concept names of four words, answers of 2-4 sentences):
// a reply past these is cut, so that no reply can fill the store or stall the screens that show it.
constexpr qsizetype kTakeawaysKept = 200;
constexpr qsizetype kShortTextKept = 1'000; // a takeaway, a concept name, a question
constexpr qsizetype kLongTextKept = 20'000; // a summary, an answer, a definition

// Wraps a result known at once in a finished future, so that call can refuse a bad configuration
// through the same return type as a real exchange.
template<class T> QFuture<AIResult<T>> ready(AIResult<T> result)
{
    return QtFuture::makeReadyFuture(std::move(result));
}

QString utf8OrEmpty(const QByteArray &body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works lazily: decoding happens in this conversion to QString, so hasError() has
    // to be asked afterwards. With `auto` here nothing would have been decoded yet.
    QString text = decoder(body);
    return decoder.hasError() ? QString() : text;
}

// The status is judged before the failure, so a 401 that also carries a failure is reported as an
// HTTP error with the provider's wording. An oversized body is the exception: a 500 past the size
// limit becomes a transport error. A status of 0 skips the first test altogether.
AIResult<QString> readReply(AIProvider provider, const QString &key, const WebReply &reply)
{
    const bool tooLarge = reply.failure && reply.failure->kind() == WebFailure::Kind::TooLarge;
    if (reply.status != 0 && !reply.statusOk() && !tooLarge)
        return AIError::http(provider, reply.status, utf8OrEmpty(reply.body));
    if (reply.failure)
        return AIError::transport(provider, *reply.failure, key);
    return AIProviderWire::replyText(provider, reply.body);
}

// Returns at once; the future finishes when the reply arrives. The promise sits in a shared_ptr
// because a QPromise can't be copied while the nested lambdas below copy what they capture, and
// the last of them keeps it alive until the reply.
QFuture<AIResult<QString>> send(
    AIProvider provider, const QString &key, const AIWireRequest &wire, const CancelTokenPtr &cancel)
{
    auto promise = std::make_shared<QPromise<AIResult<QString>>>();
    QFuture<AIResult<QString>> future = promise->future();
    promise->start();
    WebRequest request(wire.url);
    request.setPrivate().setMaxBytes(AIService::kMaxReplyBytes).setCancel(cancel);
    for (const auto &[name, value] : wire.headers)
        request.setHeader(name, value);
    // The session lives on the application's thread, whichever thread asked.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [=] {
        // Asked from the application's thread this runs straight away; from another thread it is
        // queued to the event loop, and send may have returned by then. That is why everything is
        // captured by value.
        request.post(wire.body, QCoreApplication::instance(), [=](const WebReply &reply) {
            AIResult<QString> result = readReply(provider, key, reply);
            // The reply body and the key stay out of the log.
            if (!result.ok())
                qCInfo(lcAI, "a request to %s failed (kind %d, status %d)",
                    qUtf8Printable(AIProviders::label(provider)), int(result.error().kind()), result.error().code());
            // Moving empties `result`, so the logging has to come before this. The result must
            // also be added before finish(), which sets off the continuations.
            promise->addResult(std::move(result));
            promise->finish();
        });
    });
    return future;
}

class HttpExchange final : public AIExchange
{
public:
    QFuture<AIResult<QString>> call(
        const AIClientConfig &config, const QString &system, const QString &user, int maxTokens, bool jsonMode) override
    {
        return AIService::call(config, system, user, maxTokens, jsonMode);
    }
};

// Strict on purpose of its caller: trailing text, a top-level array or a syntax error gives
// nothing, and extractJSON goes on to its next attempt.
std::optional<QJsonObject> parseObject(QStringView text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Arrays count only when every element has the wanted type.
std::optional<QJsonArray> arrayOf(const QJsonValue &value, QJsonValue::Type type)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array)
        if (element.type() != type)
            return std::nullopt;
    // An empty array gets here whatever type was asked for, so it counts as present with nothing
    // in it.
    return array;
}

// Trimmed, and cut to `kept` user-perceived characters.
QString keptText(const QString &text, qsizetype kept)
{
    // Trimming goes first so that leading blanks don't use up the allowance.
    return Graphemes::prefix(text.trimmed(), kept);
}

QString trimmedString(const QJsonObject &object, QLatin1String key, qsizetype kept)
{
    // A missing key or a value that isn't a string turns into the empty text through toString(),
    // so the readers need no separate type check.
    return keptText(object.value(key).toString(), kept);
}

// A takeaway time the screens can seek to, or none for one that is negative or not finite.
std::optional<double> takeawayTime(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 0)
        return std::nullopt;
    return Seconds::clamped(value.toDouble());
}

// A cited line index: an integral number that fits an int.
std::optional<int> lineIndex(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, since converting an out-of-range double to int is
    // undefined. 12.0 gives 12 and 12.5 gives nothing. A negative such as -1 passes: the
    // transcript's length isn't known here, so the index isn't checked against it.
    if (!std::isfinite(number) || std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

// Lines are kept whole: the first that would pass the cap ends the text. `stamp` gets a line's position.
template<class Stamp> QString cappedLines(const QList<TimedLine> &lines, Stamp stamp)
{
    QString out;
    out.reserve(std::min(kTranscriptCap + 1024, kReserveCap));
    qsizetype total = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TimedLine &line = lines[i];
        // The stamp's length counts towards the cap too, so it is put on before measuring.
        const QString text = u'[' + stamp(i, line) + QLatin1String("s] ") + line.text + u'\n';
        const qsizetype length = Graphemes::count(text);
        // At 149,990 characters a line of 20 would make 150,010, so the text ends there, even if a
        // later, shorter line would still fit. A first line longer than the cap leaves the text
        // empty.
        if (total + length > kTranscriptCap)
            break;
        out += text;
        total += length;
    }
    return out;
}

// Takeaways refer to times and not to lines, so the position is left out: a line at 75 seconds
// starts with "[75s] ".
QString stampedTranscript(const QList<TimedLine> &lines)
{
    return cappedLines(lines, [](qsizetype, const TimedLine &line) { return QString::number(Seconds::whole(line.t)); });
}

// Positions count from 0. As cappedLines cuts at the end and skips nothing, they match the indexes
// of the caller's transcript: the fourth line, at 75 seconds, starts with "[3@75s] ". Citations
// depend on this match.
QString numberedLines(const QList<TimedLine> &lines)
{
    return cappedLines(lines, [](qsizetype index, const TimedLine &line) {
        return QString::number(index) + u'@' + QString::number(Seconds::whole(line.t));
    });
}

// Reads the three parts independently, so a malformed list of takeaways doesn't cost the summary
// or the concepts.
AIAnalysis readAnalysis(const QJsonObject &object)
{
    AIAnalysis analysis;
    analysis.summary = trimmedString(object, QLatin1String("summary"), kLongTextKept);
    const QJsonValue takeaways = object.value(QLatin1String("takeaways"));
    if (const auto objects = arrayOf(takeaways, QJsonValue::Object)) {
        for (const QJsonValue &element : *objects) {
            // Compares with what was kept, so blank takeaways don't use up the limit.
            if (analysis.takeaways.size() == kTakeawaysKept)
                break;
            const QJsonObject takeaway = element.toObject();
            const QString text = trimmedString(takeaway, QLatin1String("text"), kShortTextKept);
            if (!text.isEmpty())
                analysis.takeaways.append({ text, takeawayTime(takeaway.value(QLatin1String("t"))) });
        }
    } else if (const auto strings = arrayOf(takeaways, QJsonValue::String)) {
        // Takeaways sent as plain strings are accepted as well, without a time. A list that mixes
        // objects and strings matches neither branch and leaves no takeaways.
        for (const QJsonValue &element : *strings) {
            if (analysis.takeaways.size() == kTakeawaysKept)
                break;
            const QString text = keptText(element.toString(), kShortTextKept);
            if (!text.isEmpty())
                analysis.takeaways.append({ text, std::nullopt });
        }
    }
    if (const auto concepts = arrayOf(object.value(QLatin1String("concepts")), QJsonValue::Object)) {
        // The limit is on entries looked at: a nameless one among the first ten uses up its place,
        // and the eleventh isn't taken instead.
        for (qsizetype i = 0; i < std::min<qsizetype>(concepts->size(), 10); ++i) {
            const QJsonObject entry = concepts->at(i).toObject();
            const QString name = trimmedString(entry, QLatin1String("name"), kShortTextKept);
            if (name.isEmpty())
                continue;
            // The match is exact, case included: "Mind" stays, while "mind", an unknown name or a
            // missing one becomes "Other".
            const QString cluster = entry.value(QLatin1String("cluster")).toString();
            analysis.concepts.append(
                { name, AIService::validClusters().contains(cluster) ? cluster : QStringLiteral("Other") });
        }
    }
    return analysis;
}

AIAnswer readAnswer(const QJsonObject &object)
{
    AIAnswer answer;
    answer.answer = trimmedString(object, QLatin1String("answer"), kLongTextKept);
    if (const auto citations = arrayOf(object.value(QLatin1String("citations")), QJsonValue::Object)) {
        for (qsizetype i = 0; i < std::min<qsizetype>(citations->size(), 4); ++i) {
            const QJsonObject citation = citations->at(i).toObject();
            const std::optional<int> line = lineIndex(citation.value(QLatin1String("line")));
            if (!line)
                continue;
            const QJsonValue t = citation.value(QLatin1String("t"));
            // A citation needs its line but not its time: a missing or non-numeric `t` becomes
            // 0.0.
            answer.citations.append({ *line, t.isDouble() ? Seconds::clamped(t.toDouble()) : 0.0 });
        }
    }
    return answer;
}

QStringList readQuestions(const QJsonObject &object)
{
    QStringList questions;
    if (const auto strings = arrayOf(object.value(QLatin1String("questions")), QJsonValue::String)) {
        for (const QJsonValue &element : *strings) {
            const QString question = keptText(element.toString(), kShortTextKept);
            if (!question.isEmpty())
                questions.append(question);
            // Counts kept questions, so blanks are passed over: of seven strings with the first
            // blank, the second to the sixth are returned.
            if (questions.size() == 5)
                break;
        }
    }
    return questions;
}

// A reply without this key still succeeds, with the empty text; analyze, by contrast, turns an
// empty result into an error.
QString readDefinition(const QJsonObject &object)
{
    return trimmedString(object, QLatin1String("definition"), kLongTextKept);
}

// The reply's JSON object read by `read`, or the failure that came instead.
template<class Read> auto interpret(const AIResult<QString> &reply, AIProvider provider, Read read)
{
    using T = decltype(read(QJsonObject()));
    // The return type is deduced, so all three returns must be exactly AIResult<T>; that is why
    // the error is carried over to the new type here.
    if (!reply.ok())
        return reply.failure<T>();
    const std::optional<QJsonObject> object = AIService::extractJSON(reply.value());
    if (!object)
        return AIResult<T>(AIError::noJSON(provider));
    return AIResult<T>(read(*object));
}

// The shared last stage of the four tasks; it always asks for JSON mode. The provider is copied
// out because `config` is a reference that the continuation may outlive. No context object is
// given, so `read` runs on whichever thread completes the reply and must not touch interface
// objects.
template<class Read>
auto exchangeJSON(AIExchange &exchange, const AIClientConfig &config, const QString &system, const QString &user,
    int maxTokens, Read read)
{
    const AIProvider provider = config.provider;
    return exchange.call(config, system, user, maxTokens, true).then([provider, read](const AIResult<QString> &reply) {
        return interpret(reply, provider, read);
    });
}

// Builds the request text on a worker thread, then sends it; the caller's future finishes with the
// reply. One promise carries the outcome instead of Qt 6.4's unwrap() of a nested future, whose
// continuation code was seen to crash once under load.
template<class T, class Build, class Send> QFuture<AIResult<T>> builtThenSent(Build build, Send send)
{
    auto promise = std::make_shared<QPromise<AIResult<T>>>();
    QFuture<AIResult<T>> future = promise->future();
    promise->start();
    // The worker builds the text and starts the sending, but doesn't wait for the reply, so a slow
    // provider holds no pool thread. The inner continuation then fulfils the outer promise, which
    // both lambdas keep alive by sharing it.
    QThreadPool::globalInstance()->start([promise, build = std::move(build), send = std::move(send)] {
        send(build()).then([promise](const AIResult<T> &result) {
            promise->addResult(result);
            promise->finish();
        });
    });
    return future;
}

} // namespace

AIExchange &AIExchange::http()
{
    // Created on first use and kept until the program ends, so a pointer to it stays valid for
    // requests still under way.
    static HttpExchange exchange;
    return exchange;
}

// Checks run in the order key, model, address, and the first that fails decides the error: with
// both key and model blank, the missing key is reported. Each refusal comes back as a finished
// future with nothing sent.
QFuture<AIResult<QString>> AIService::call(
    const AIClientConfig &config, const QString &system, const QString &user, int maxTokens, bool jsonMode)
{
    const AIProvider provider = config.provider;
    const QString key = trimmedBlanks(config.apiKey);
    if (key.isEmpty())
        return ready<QString>(AIError::missingKey(provider));
    // Tested after trimming, on the same text that goes into the request.
    if (ProviderKey::hasControlCharacter(key))
        return ready<QString>(AIError::invalidKey(provider));
    const QString model = trimmedBlanks(config.model);
    if (model.isEmpty())
        return ready<QString>(AIError::missingModel(provider));
    const AIResult<AIWireRequest> wire
        = AIProviderWire::request(provider, key, model, config.baseURL, system, user, maxTokens, jsonMode);
    if (!wire.ok())
        return ready(wire.failure<QString>());
    return send(provider, key, wire.value(), config.cancel);
}

// Goes from the strictest reading to the loosest, so a reply that is already plain JSON isn't cut
// up because one of its strings holds a fence or a brace.
std::optional<QJsonObject> AIService::extractJSON(const QString &reply)
{
    const QString text = reply.trimmed();
    if (auto object = parseObject(text))
        return object;
    const QLatin1String fence("```");
    const qsizetype open = text.indexOf(fence);
    const qsizetype close = text.lastIndexOf(fence);
    // The test makes sure there are two fences that don't overlap; a single one gives open ==
    // close and fails. For "```json", a line end, {"a":1}, a line end and "```", open is 0 and
    // close 16, so 13 characters from position 3 are taken. With several fenced blocks the span
    // runs from the first fence to the last and usually won't parse.
    if (open >= 0 && open + fence.size() <= close) {
        QStringView inner = QStringView(text).sliced(open + fence.size(), close - open - fence.size());
        // Another language tag stays in the text and makes this parse fail, which leaves the
        // braces below to find the object.
        if (inner.startsWith(QLatin1String("json")))
            inner = inner.sliced(4);
        if (auto object = parseObject(inner.trimmed()))
            return object;
    }
    // Handles prose around the object: from `Sure: {"a":1} Done.` it takes {"a":1}. Two separate
    // objects, or a stray brace in the prose, make the span invalid, and the result is empty.
    const qsizetype first = text.indexOf(u'{');
    const qsizetype last = text.lastIndexOf(u'}');
    if (first >= 0 && first < last)
        return parseObject(QStringView(text).sliced(first, last - first + 1));
    return std::nullopt;
}

// A cluster added to the prompt has to be added here too, or readAnalysis will file its concepts
// under "Other".
const QSet<QString> &AIService::validClusters()
{
    static const QSet<QString> clusters { QStringLiteral("Editorial"), QStringLiteral("Mind"), QStringLiteral("Body"),
        QStringLiteral("Craft"), QStringLiteral("Other") };
    return clusters;
}

QFuture<AIResult<AIAnalysis>> AIService::analyze(const QList<TimedLine> &transcript, const QString &episodeTitle,
    const QString &showTitle, const AIClientConfig &config, AIExchange &exchange)
{
    const QString system
        = AIPrompts::withLanguage(AIPrompts::analyze(), QStringLiteral("the `summary` and takeaway `text` strings"),
            QStringLiteral(" Keep concept `cluster` values in English."), config.language);
    // Held as a pointer because capturing the reference by value would try to copy the exchange
    // itself. The exchange therefore has to live at least until the worker has called it.
    AIExchange *via = &exchange;
    return builtThenSent<AIAnalysis>([transcript] { return stampedTranscript(transcript); },
        [=](const QString &text) {
            // Runs on the pool thread after analyze may have returned; the titles and the
            // configuration are copies made by the capture.
            const QString user = QLatin1String("Show: ") + showTitle + QLatin1String("\nEpisode: ") + episodeTitle
                + QLatin1String("\n\nTranscript:\n") + text + QLatin1String("\n\nReturn JSON.");
            // A reply with nothing to store is no analysis: what is stored stays.
            return exchangeJSON(*via, config, system, user, 3500, readAnalysis)
                .then([provider = config.provider](const AIResult<AIAnalysis> &analysis) {
                    // One part is enough: a summary without takeaways or concepts still counts as
                    // an analysis. A failed reply isn't `empty` in this sense and passes through
                    // with its own error.
                    const bool empty = analysis.ok() && analysis.value().summary.isEmpty()
                        && analysis.value().takeaways.isEmpty() && analysis.value().concepts.isEmpty();
                    return empty ? AIResult<AIAnalysis>(AIError::noAnalysis(provider)) : analysis;
                });
        });
}

QFuture<AIResult<AIAnswer>> AIService::ask(const QString &question, const QString &episodeTitle,
    const QList<TimedLine> &transcript, const AIClientConfig &config, AIExchange &exchange)
{
    const QString system
        = AIPrompts::withLanguage(AIPrompts::ask(), QStringLiteral("the `answer` string"), {}, config.language);
    AIExchange *via = &exchange;
    // The same path as in analyze, but with numbered lines, because the answer cites positions. An
    // empty answer isn't turned into an error here.
    return builtThenSent<AIAnswer>([transcript] { return numberedLines(transcript); },
        [=](const QString &text) {
            const QString user = QLatin1String("Episode: ") + episodeTitle + QLatin1String("\n\nLines:\n") + text
                + QLatin1String("\n\nQuestion: ") + question + QLatin1String("\n\nReturn JSON.");
            return exchangeJSON(*via, config, system, user, 700, readAnswer);
        });
}

QFuture<AIResult<QStringList>> AIService::suggestQuestions(const QList<TimedLine> &transcript, const QString &summary,
    const QStringList &takeaways, const QString &episodeTitle, const QString &showTitle, const AIClientConfig &config,
    AIExchange &exchange)
{
    // Put together on the calling thread, without a worker: normally a summary and takeaways,
    // which are short beside a transcript.
    QStringList blocks;
    const QString trimmedSummary = summary.trimmed();
    if (!trimmedSummary.isEmpty())
        blocks.append(QLatin1String("Summary:\n") + trimmedSummary);
    if (!takeaways.isEmpty()) {
        QStringList numbered;
        // Numbered from 1 for the model to read; nothing in the reply refers back to these
        // numbers.
        for (qsizetype i = 0; i < takeaways.size(); ++i)
            numbered.append(QString::number(i + 1) + QLatin1String(". ") + takeaways.at(i));
        blocks.append(QLatin1String("Takeaways:\n") + numbered.join(u'\n'));
    }
    // A blank summary with no takeaways leads here. The lines are joined without stamps and then
    // cut, so unlike in cappedLines the last line may be broken off. An empty transcript leaves
    // the heading alone.
    if (blocks.isEmpty()) {
        QStringList texts;
        for (const TimedLine &line : transcript)
            texts.append(line.text);
        blocks.append(QLatin1String("Transcript excerpt:\n") + Graphemes::prefix(texts.join(u' '), kExcerptCap));
    }
    const QString user = QLatin1String("Show: ") + showTitle + QLatin1String("\nEpisode: ") + episodeTitle
        + QLatin1String("\n\n") + blocks.join(QLatin1String("\n\n"))
        + QLatin1String("\n\nReturn JSON with a `questions` array.");
    const QString system = AIPrompts::withLanguage(
        AIPrompts::suggestQuestions(), QStringLiteral("the `questions` strings"), {}, config.language);
    return exchangeJSON(exchange, config, system, user, 400, readQuestions);
}

QFuture<AIResult<QString>> AIService::defineConcept(const QString &name, const QString &cluster,
    const QList<Mention> &mentions, const AIClientConfig &config, AIExchange &exchange)
{
    QStringList lines;
    // Takes the first six mentions in the order given, so the caller's order decides which are
    // sent. That makes at most 6 × 800 = 4,800 characters of snippets, each written as `1.
    // "Title": snippet`.
    for (qsizetype i = 0; i < std::min(mentions.size(), kMentionsSent); ++i) {
        const Mention &mention = mentions.at(i);
        lines.append(QString::number(i + 1) + QLatin1String(". \"") + mention.episodeTitle + QLatin1String("\": ")
            + Graphemes::prefix(mention.snippet, kSnippetCap));
    }
    // With no mentions the heading stands over an empty list and the request is still sent.
    const QString user = QLatin1String("Concept: ") + name + QLatin1String("\nCluster: ") + cluster
        + QLatin1String("\n\nEncountered across these episodes:\n") + lines.join(u'\n')
        + QLatin1String("\n\nReturn JSON.");
    const QString system = AIPrompts::withLanguage(
        AIPrompts::defineConcept(), QStringLiteral("the `definition` string"), {}, config.language);
    return exchangeJSON(exchange, config, system, user, 600, readDefinition);
}
