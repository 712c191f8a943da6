/*
 * Tests AIService from settings to parsed result. One part sends real HTTP requests to a loopback
 * server and checks address, headers, body, reply parsing and errors for four kinds of provider.
 * The other part passes in an AIExchange that answers from a script, so that prompts, size limits
 * and the reading of replies can be checked without a network. Operations return futures, which
 * await() finishes while the event loop runs. The host table is global, so init() and cleanup()
 * set and restore it around each test.
 */
#include "AI/AIService.h"
#include "LoopbackServer.h"
#include "Models/AppSettings.h"
#include "Platform/Hosts.h"
#include "TempDataDirs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QTcpServer>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

// Data columns pass their values through Qt's meta-type system, so the enums used as columns are
// declared to it.
Q_DECLARE_METATYPE(AIProvider)
Q_DECLARE_METATYPE(AIError::Kind)

namespace {

// Keeps the event loop turning while it waits. A plain future.result() would block this thread,
// and an exchange that needs its event loop could then never finish. After 10 seconds the whole
// run is ended, because there is no result to hand back.
template<class T> AIResult<T> await(QFuture<AIResult<T>> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("AI request did not finish");
    return future.result();
}

// Reads the file as raw bytes, without text mode, so a comparison also covers line ends and
// encoding. The folder comes from the TUVO_FIXTURES environment variable; a missing file ends the
// run.
QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("TUVO_FIXTURES") + QStringLiteral("/ai/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Text that does not parse gives an empty object and no error, so the literals passed in must be
// valid JSON.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The defaults are a key and a model that pass the checks made before sending. The base URL is
// left unset, so a test that wants the custom provider to send must fill it in.
AIClientConfig configFor(
    AIProvider provider, const QString &key = QStringLiteral("sk-test"), const QString &model = QStringLiteral("m-1"))
{
    AIClientConfig config;
    config.provider = provider;
    config.apiKey = key;
    config.model = model;
    return config;
}

// Answers every exchange with one scripted reply and remembers what was asked, and on which thread.
class ScriptedExchange : public AIExchange
{
public:
    // One recorded exchange. The thread is the one that called the exchange, which shows where the
    // service did its work before that.
    struct Call
    {
        QString system;
        QString user;
        int maxTokens = 0;
        bool jsonMode = false;
        QThread *thread = nullptr;
    };

    // By default a reply that is an analysis, with a summary only.
    explicit ScriptedExchange(QString reply = QStringLiteral(R"({"summary":"S."})")) : m_reply(std::move(reply)) { }

    // The future returned is already finished, so no waiting is involved. The lock is needed
    // because the service may call from a worker thread while the test reads from its own.
    QFuture<AIResult<QString>> call(
        const AIClientConfig &, const QString &system, const QString &user, int maxTokens, bool jsonMode) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({ system, user, maxTokens, jsonMode, QThread::currentThread() });
        return QtFuture::makeReadyFuture(AIResult<QString>(m_reply));
    }

    // Returns a copy taken under the lock. With no call recorded the index is -1, and value() then
    // gives a default Call with empty texts and a null thread, so the comparisons fail instead of
    // reading out of range.
    Call last()
    {
        QMutexLocker lock(&m_mutex);
        return m_calls.value(m_calls.size() - 1);
    }

private:
    QString m_reply;
    // Guards m_calls. m_reply is set in the constructor and only read afterwards, so it needs no
    // lock.
    QMutex m_mutex;
    QList<Call> m_calls;
};

// Answers each exchange from a pool thread a moment later, as the HTTP client answers from another thread.
class LateExchange : public AIExchange
{
public:
    QFuture<AIResult<QString>> call(const AIClientConfig &, const QString &, const QString &user, int, bool) override
    {
        // The question is captured by value, because the caller's reference may be gone by the
        // time the pool thread runs.
        return QtConcurrent::run([user] {
            QThread::usleep(50);
            // The first line of the question names the request, so each answer can be matched to it.
            const QString name = user.section(u'\n', 0, 0);
            // The same name goes into "answer" and "summary", so one exchange can serve both ask()
            // and analyze().
            return AIResult<QString>(QStringLiteral("{\"answer\":\"%1\",\"summary\":\"%1\"}").arg(name));
        });
    }
};

// Timed lines of these starts and texts, numbered from 0.
QList<TimedLine> timed(const QList<QPair<double, QString>> &lines)
{
    // The size before each append is the line's index, so numbering follows the order given, even
    // where times are out of order.
    QList<TimedLine> list;
    for (const auto &[t, text] : lines)
        list.append({ list.size(), t, text, {} });
    return list;
}

// Two starts have fractions and the last text has a dash outside ASCII, so prompts built from
// these lines also depend on how times are written and text is encoded.
const QList<TimedLine> kTranscript = timed({
    { 0, QStringLiteral("Welcome back to the table.") },
    { 12.9, QStringLiteral("Today: why slow reading still matters.") },
    { 75.5, QStringLiteral("Attention is a muscle — you train it.") },
});
const QString kEpisode = QStringLiteral("Slow Reading, Part 2");
const QString kShow = QStringLiteral("The Long Table");

} // namespace

class TestAIService : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test function and each data row, so request counts start from 0 and no
    // route is left over from an earlier row.
    LoopbackServer *m_server = nullptr;

    // The custom provider is not in this table; its address comes from the baseURL of its
    // configuration.
    void pointHostsAtServer()
    {
        Hosts::current().anthropic = m_server->url();
        Hosts::current().openai = m_server->url();
        Hosts::current().gemini = m_server->url();
    }

private slots:
    void init()
    {
        m_server = new LoopbackServer;
        pointHostsAtServer();
    }
    // Restores the global table, so that code running later does not call the port of a deleted
    // server.
    void cleanup()
    {
        delete m_server;
        Hosts::current() = Hosts::defaults();
    }

    // Lists what must reach the server for each provider, once in plain and once in JSON mode,
    // which makes eight rows. Each provider's minimal reply holds the text "OK" in its own shape,
    // so a row also proves that the matching parser was used.
    void requests_data()
    {
        QTest::addColumn<AIProvider>("provider");
        QTest::addColumn<bool>("jsonMode");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        // Each inner list is a pair of header name and expected value. The next column names
        // headers that must not be sent at all, so that one provider's way of passing the key does
        // not turn up in a request to another.
        QTest::addColumn<QList<QByteArrayList>>("headers");
        QTest::addColumn<QByteArrayList>("absentHeaders");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("reply");

        const QByteArray anthropicReply = R"({"content":[{"type":"text","text":"OK"}]})";
        const QByteArray chatReply = R"({"choices":[{"message":{"content":"OK"}}]})";
        const QByteArray geminiReply = R"({"candidates":[{"content":{"parts":[{"text":"OK"}]}}]})";
        const QList<QByteArrayList> anthropicHeaders { { "content-type", "application/json" },
            { "x-api-key", "sk-test" }, { "anthropic-version", "2023-06-01" } };
        const QList<QByteArrayList> bearer { { "content-type", "application/json" },
            { "authorization", "Bearer sk-test" } };
        const QJsonObject anthropicBody
            = json(R"({"model":"m-1","max_tokens":123,"system":"SYS","messages":[{"role":"user","content":"USER"}]})");
        const char *chatBody = R"({"model":"m-1","max_tokens":123,"temperature":0.4,
            "messages":[{"role":"system","content":"SYS"},{"role":"user","content":"USER"}]})";
        QJsonObject chatJson = json(chatBody);
        // In JSON mode OpenAI gets this extra member. The custom rows below expect the plain body
        // in both modes, and so do the Anthropic rows.
        chatJson.insert(QStringLiteral("response_format"), json(R"({"type":"json_object"})"));
        const QJsonObject geminiBody = json(R"({"systemInstruction":{"parts":[{"text":"SYS"}]},
            "contents":[{"role":"user","parts":[{"text":"USER"}]}],
            "generationConfig":{"maxOutputTokens":123,"temperature":0.4}})");
        QJsonObject geminiJson = geminiBody;
        // QJsonObject::value returns a copy, so the nested object is taken out, extended and
        // inserted again; changing the copy alone would leave geminiJson as it was.
        QJsonObject generation = geminiJson.value(QStringLiteral("generationConfig")).toObject();
        generation.insert(QStringLiteral("responseMimeType"), QStringLiteral("application/json"));
        geminiJson.insert(QStringLiteral("generationConfig"), generation);
        const QByteArrayList notAnthropic { "x-api-key", "anthropic-version" };

        for (bool jsonMode : { false, true }) {
            const char *mode = jsonMode ? "json" : "plain";
            QTest::addRow("anthropic/%s", mode)
                << AIProvider::Anthropic << jsonMode << "/v1/messages"
                << "" << anthropicHeaders << QByteArrayList { "authorization" } << anthropicBody << anthropicReply;
            QTest::addRow("openai/%s", mode)
                << AIProvider::OpenAI << jsonMode << "/v1/chat/completions"
                << "" << bearer << notAnthropic << (jsonMode ? chatJson : json(chatBody)) << chatReply;
            QTest::addRow("custom/%s", mode) << AIProvider::Custom << jsonMode << "/custom/v1/chat/completions"
                                             << "" << bearer << notAnthropic << json(chatBody) << chatReply;
            // Gemini takes the key in the query and the model in the path. No header may carry the
            // key, which is why both key headers are listed as absent.
            QTest::addRow("gemini/%s", mode)
                << AIProvider::Gemini << jsonMode << "/v1beta/models/m-1:generateContent"
                << "key=sk-test" << QList<QByteArrayList> { { "content-type", "application/json" } }
                << QByteArrayList { "authorization", "x-api-key", "anthropic-version" }
                << (jsonMode ? geminiJson : geminiBody) << geminiReply;
        }
    }

    void requests()
    {
        QFETCH(AIProvider, provider);
        QFETCH(bool, jsonMode);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QList<QByteArrayList>, headers);
        QFETCH(QByteArrayList, absentHeaders);
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, reply);

        m_server->route(path, ScriptedReply::text(reply, "application/json"));
        // Blanks around key and model are trimmed; so are white space and slashes around a custom base.
        AIClientConfig config = configFor(provider, QStringLiteral("  sk-test\t"), QStringLiteral(" m-1 "));
        // The base " \n<server>/custom/v1// " must shrink to "<server>/custom/v1". With
        // "/chat/completions" added, that is the path the row expects; a slash left at the end
        // would double up and miss the route.
        if (provider == AIProvider::Custom)
            config.baseURL = QStringLiteral(" \n") + m_server->url(QStringLiteral("/custom/v1//")).toString()
                + QStringLiteral(" ");

        const AIResult<QString> result
            = await(AIService::call(config, QStringLiteral("SYS"), QStringLiteral("USER"), 123, jsonMode));
        // The message is built behind a check of ok(), so error() is asked only of a result that
        // failed.
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().description()));
        QCOMPARE(result.value(), QStringLiteral("OK"));

        QCOMPARE(m_server->requestCount(), 1);
        const RecordedRequest request = m_server->requests().constFirst();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, path);
        QCOMPARE(request.query.toString(QUrl::FullyEncoded), query);
        for (const QByteArrayList &header : headers)
            QCOMPARE(request.header(header.at(0)), header.at(1));
        // isNull() tells a header that was not sent from one sent with an empty value.
        for (const QByteArray &name : absentHeaders)
            QVERIFY2(request.header(name).isNull(), name.constData());
        // The parse error is checked first, since a broken body would otherwise turn into an empty
        // object. Comparing objects and not bytes leaves the order of members free.
        QJsonParseError error;
        const QJsonDocument sent = QJsonDocument::fromJson(request.body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(sent.object(), body);
    }

    // Each row is a configuration that must be refused before anything is sent. Kind and full text
    // are both checked, since the text tells the user which setting to change.
    void preflight_data()
    {
        QTest::addColumn<AIClientConfig>("config");
        QTest::addColumn<AIError::Kind>("kind");
        QTest::addColumn<QString>("description");

        // A no-break space counts as blank too, so a key of space, tab and U+00A0 is reported as
        // missing and not as invalid.
        AIClientConfig blankKey = configFor(AIProvider::Anthropic, QStringLiteral(" \t\u00a0"));
        QTest::newRow("blank key") << blankKey << AIError::Kind::MissingKey
                                   << "Add your Anthropic Claude API key in Settings.";
        // A line break at the end of the key is refused and not trimmed away, unlike the trailing
        // tab that requests() uses. U+2028 is a line separator outside ASCII and is refused as
        // well. The row names are percent-encoded because the keys hold characters that do not
        // print.
        for (const char *key : { "sk-test\n", "sk-\rtest", "sk-test\u2028", "sk\x01test" })
            QTest::addRow("control in key %s", QByteArray(key).toPercentEncoding().constData())
                << configFor(AIProvider::OpenAI, QString::fromUtf8(key)) << AIError::Kind::InvalidKey
                << "Your OpenAI API key contains a line break or another control character. Enter it again in "
                   "Settings.";
        QTest::newRow("blank model") << configFor(AIProvider::Anthropic, QStringLiteral("k"), QStringLiteral("  "))
                                     << AIError::Kind::MissingModel << "Pick a model for Anthropic Claude in Settings.";
        // Trimming blanks and slashes leaves nothing of this base, so it counts as missing and not
        // as a bad address.
        AIClientConfig slashes = configFor(AIProvider::Custom);
        slashes.baseURL = QStringLiteral(" /// ");
        QTest::newRow("base of slashes") << slashes << AIError::Kind::MissingBaseURL
                                         << "Set the custom provider's base URL in Settings.";
        // Neither key nor base URL is set here, which fixes the order of the checks: the key is
        // reported first.
        AIClientConfig keyFirst = configFor(AIProvider::Custom, QString());
        QTest::newRow("custom key before base")
            << keyFirst << AIError::Kind::MissingKey << "Add your Custom (OpenAI-compatible) API key in Settings.";
        const QString badAddress = QStringLiteral("The %1 address made from your settings is not a valid web "
                                                  "address. Check the base URL, model and key in Settings.");
        // One fault per base: a space in the host, a scheme other than http or https, no scheme, a
        // fragment, and a percent sign not followed by two hex digits.
        for (const char *base : { "http://exa mple.com/v1", "ftp://example.com/v1", "example.com/v1",
                 "https://example.com/v1#x", "https://example.com/%zz" }) {
            AIClientConfig custom = configFor(AIProvider::Custom);
            custom.baseURL = QString::fromLatin1(base);
            QTest::addRow("custom base %s", base)
                << custom << AIError::Kind::BadAddress << badAddress.arg(QStringLiteral("Custom (OpenAI-compatible)"));
        }
        // Model and key become part of the Gemini address. Left as they are, "m#1" would start a
        // fragment, "m?x=1" would start the query early and "sk&alt=1" would add a second
        // parameter, so the request would differ from the one meant. They are refused, as is a key
        // with a space inside.
        for (const auto &[key, model] :
            { std::pair { "sk", "m#1" }, { "sk", "m?x=1" }, { "sk&alt=1", "m" }, { "s k", "m" } })
            QTest::addRow("gemini key %s model %s", key, model)
                << configFor(AIProvider::Gemini, QString::fromLatin1(key), QString::fromLatin1(model))
                << AIError::Kind::BadAddress << badAddress.arg(QStringLiteral("Google Gemini"));
    }

    void preflight()
    {
        QFETCH(AIClientConfig, config);
        QFETCH(AIError::Kind, kind);
        QFETCH(QString, description);
        // A route exists on purpose: a request sent by mistake would be answered, and the result
        // would then not be the expected error.
        m_server->route(QStringLiteral("/v1/messages"), ScriptedReply::text("{}"));

        const AIResult<QString> result
            = await(AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind(), kind);
        QCOMPARE(result.error().description(), description);
        // Gives a request sent by mistake time to arrive, so that the count of 0 means something.
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(), 0);
    }

    // The text column has two meanings. For a success it is the returned text; for an HTTP failure
    // it is the whole error description. For a bad reply it stays unused.
    void replies_data()
    {
        QTest::addColumn<AIProvider>("provider");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("failure"); // an AIError::Kind, or -1 for success

        const int ok = -1;
        const int badReply = int(AIError::Kind::BadReply);
        // Text blocks are joined with nothing between them and the tool block is skipped: "Hel"
        // and "lo" give "Hello".
        QTest::newRow("anthropic blocks")
            << AIProvider::Anthropic << 200 << QByteArray(R"({"content":[{"type":"text","text":"Hel"},
                                               {"type":"tool_use","id":"x"},{"type":"text","text":"lo"}]})")
            << "Hello" << ok;
        // An empty list of blocks is a valid reply with no text. A reply without the content
        // member, two rows below, is a bad one.
        QTest::newRow("anthropic empty content")
            << AIProvider::Anthropic << 200 << QByteArray(R"({"content":[]})") << "" << ok;
        // The text comes back with its blanks, as trimming is left to the callers. The block has
        // no type here and still counts as text.
        QTest::newRow("anthropic untrimmed")
            << AIProvider::Anthropic << 200 << QByteArray(R"({"content":[{"text":"  spaced \n"}]})") << "  spaced \n"
            << ok;
        QTest::newRow("anthropic no content")
            << AIProvider::Anthropic << 200 << QByteArray(R"({"id":"m"})") << "" << badReply;
        QTest::newRow("not json") << AIProvider::Anthropic << 200 << QByteArray("<html>") << "" << badReply;
        QTest::newRow("chat empty choices") << AIProvider::OpenAI << 200 << QByteArray(R"({"choices":[]})") << "" << ok;
        // A null content gives an empty text, but a choice that has no message at all is a bad
        // reply.
        QTest::newRow("chat null content")
            << AIProvider::Custom << 200 << QByteArray(R"({"choices":[{"message":{"content":null}}]})") << "" << ok;
        QTest::newRow("chat first choice")
            << AIProvider::OpenAI << 200 << QByteArray(R"({"choices":[{"message":{"content":"one"}},
                                                {"message":{"content":"two"}}]})")
            << "one" << ok;
        QTest::newRow("chat choice without message")
            << AIProvider::OpenAI << 200 << QByteArray(R"({"choices":[{"index":0}]})") << "" << badReply;
        QTest::newRow("chat no choices") << AIProvider::OpenAI << 200 << QByteArray(R"({"error":null})") << ""
                                         << badReply;
        // Unlike the other formats, a Gemini reply without its main member is accepted as an empty
        // text.
        QTest::newRow("gemini empty object") << AIProvider::Gemini << 200 << QByteArray("{}") << "" << ok;
        // The parts of all candidates are joined in order: "a" from the first, nothing from the
        // two that lack parts, then "b" and "c". The empty part next to "a" adds nothing.
        QTest::newRow("gemini all parts")
            << AIProvider::Gemini << 200 << QByteArray(R"({"candidates":[{"content":{"parts":[{"text":"a"},{}]}},
                                               {},{"content":{}},{"content":{"parts":[{"text":"b"},{"text":"c"}]}}]})")
            << "abc" << ok;
        QTest::newRow("status 401") << AIProvider::Gemini << 401 << QByteArray(R"({"error":"bad key"})")
                                    << R"(Google Gemini failed (401): {"error":"bad key"})" << int(AIError::Kind::Http);
        // When the body is not valid UTF-8 none of it is shown, not even the readable end, so the
        // description stops after the colon and space.
        QTest::newRow("status 500 not utf-8") << AIProvider::OpenAI << 500 << QByteArray("\xff\xfe oops")
                                              << "OpenAI failed (500): " << int(AIError::Kind::Http);
        // 1,000 user-perceived characters of two code units each: the text shows the first 200 of them.
        const QString accented = QStringLiteral("e\u0301");
        // The 200 characters kept are 400 code units. A cut by code units would keep only 100 of
        // them, and an odd limit could part a letter from its accent.
        QTest::newRow("status 500 long body")
            << AIProvider::Anthropic << 500 << accented.repeated(1000).toUtf8()
            << "Anthropic Claude failed (500): " + accented.repeated(200) << int(AIError::Kind::Http);
    }

    void replies()
    {
        QFETCH(AIProvider, provider);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(int, failure);

        // OpenAI and the custom provider share the last path: the base set below ends in /v1, so
        // the custom address comes out the same as OpenAI's.
        const QString path = provider == AIProvider::Anthropic ? QStringLiteral("/v1/messages")
            : provider == AIProvider::Gemini                   ? QStringLiteral("/v1beta/models/m-1:generateContent")
                                                               : QStringLiteral("/v1/chat/completions");
        m_server->route(path, ScriptedReply::text(body, "application/json", status));
        AIClientConfig config = configFor(provider);
        config.baseURL = m_server->url(QStringLiteral("/v1")).toString();

        const AIResult<QString> result
            = await(AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false));
        if (failure < 0) {
            QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().description()));
            QCOMPARE(result.value(), text);
            return;
        }
        QVERIFY(!result.ok());
        QCOMPARE(int(result.error().kind()), failure);
        // Only an HTTP failure carries the status code and part of the body. For the other kinds
        // the kind alone is checked.
        if (result.error().kind() == AIError::Kind::Http) {
            QCOMPARE(result.error().code(), status);
            QCOMPARE(result.error().description(), text);
        }
    }

    void transportFailures()
    {
        // A cut connection and a closed port both come back as transport failures, and the Gemini key that
        // travels in the address appears in neither text.
        ScriptedReply cut = ScriptedReply::text(QByteArray(400, 'x'), "application/json");
        // The connection drops long before the 400 bytes are out. The client must report a
        // transport failure and not treat the part received as a reply.
        cut.dropAfter = 10;
        m_server->route(QStringLiteral("/v1beta/models/m-1:generateContent"), cut);
        const AIClientConfig config = configFor(AIProvider::Gemini, QStringLiteral("secret-key"));
        AIResult<QString> result = await(AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind(), AIError::Kind::Transport);
        QVERIFY(!result.error().description().contains(QStringLiteral("secret-key")));

        // Listening and closing again yields a port number that was free a moment ago and now has
        // no listener, so the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        Hosts::current().gemini = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        result = await(AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind(), AIError::Kind::Transport);
        QVERIFY(result.error().description().startsWith(QStringLiteral("Google Gemini could not be reached: ")));
        QVERIFY(!result.error().description().contains(QStringLiteral("secret-key")));
    }

    void redirects()
    {
        // A same-origin redirect is followed with the key; one to another host is not.
        LoopbackServer elsewhere;
        // This reply would be a valid success, so a client that followed the second redirect would
        // return "leaked" and not fail.
        elsewhere.route(QStringLiteral("/v1/messages"), ScriptedReply::text(R"({"content":[{"text":"leaked"}]})"));
        // Status 307 asks for the same method and body at the new address, so the redirected
        // request is still the full POST.
        ScriptedReply moved = ScriptedReply::text({}, "text/plain", 307);
        moved.headers.append({ "Location", m_server->url(QStringLiteral("/v2/messages")).toEncoded() });
        m_server->route(QStringLiteral("/v1/messages"), moved);
        m_server->route(QStringLiteral("/v2/messages"), ScriptedReply::text(R"({"content":[{"text":"moved"}]})"));
        const AIClientConfig config = configFor(AIProvider::Anthropic);
        AIResult<QString> result = await(AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false));
        QVERIFY(result.ok());
        QCOMPARE(result.value(), QStringLiteral("moved"));
        // The last request is the redirected one, so this shows that the key went along to the new
        // path on the same server.
        QCOMPARE(m_server->requests().last().header("x-api-key"), QByteArray("sk-test"));

        ScriptedReply away = ScriptedReply::text({}, "text/plain", 307);
        away.headers.append({ "Location", elsewhere.url(QStringLiteral("/v1/messages")).toEncoded() });
        // Takes the place of the first redirect on the same path, so the same call now leads to
        // the other server. That one has a different port, which already makes it another origin.
        m_server->route(QStringLiteral("/v1/messages"), away);
        result = await(AIService::call(config, QStringLiteral("S"), QStringLiteral("U"), 16, false));
        QVERIFY(!result.ok());
        // The failure alone would not show that nothing was sent. The count does: the other server
        // saw no request, and so no key.
        QCOMPARE(elsewhere.requestCount(), 0);
    }

    // The rows run from a clean reply to ones with an object buried in other text. Whole text,
    // fenced block and the span between braces are all covered, and an object is the one accepted
    // result.
    void extractJSON_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("object"); // compact JSON, or empty for none

        QTest::newRow("whole") << " \n{\"a\":1}\n"
                               << R"({"a":1})";
        QTest::newRow("fence with json") << "Here:\n```json\n{\"a\":2}\n```\nThanks"
                                         << R"({"a":2})";
        QTest::newRow("fence without word") << "```\n{\"a\":3}\n```"
                                            << R"({"a":3})";
        QTest::newRow("prose around") << "Sure! {\"a\":{\"b\":4}} Hope that helps."
                                      << R"({"a":{"b":4}})";
        QTest::newRow("array only") << "[1,2,3]"
                                    << "";
        // An array is not accepted as the result, but the object inside it is found by its braces.
        // The array of numbers above has none and gives nothing.
        QTest::newRow("array holding an object") << "[{\"a\":5}]"
                                                 << R"({"a":5})";
        // With no closing fence there is no block to take, so the object has to be found by its
        // braces.
        QTest::newRow("unterminated fence") << "```json\n{\"a\":6}"
                                            << R"({"a":6})";
        // The fenced text is not JSON. The search must go on past it and not give up after the
        // first candidate.
        QTest::newRow("fence holding junk, object after") << "```x``` then {\"a\":7}"
                                                          << R"({"a":7})";
        QTest::newRow("no json") << "I cannot help with that."
                                 << "";
        // The closing brace comes before the opening one, so the two do not enclose anything and a
        // search from first "{" to last "}" must not take a negative length.
        QTest::newRow("brace order") << "} nothing {"
                                     << "";
        QTest::newRow("scalar") << "42"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void extractJSON()
    {
        QFETCH(QString, reply);
        QFETCH(QString, object);
        const std::optional<QJsonObject> found = AIService::extractJSON(reply);
        // An empty expected string stands for no object, so the optional itself is checked and not
        // its contents.
        if (object.isEmpty()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(QString::fromUtf8(QJsonDocument(*found).toJson(QJsonDocument::Compact)), object);
    }

    // Each row pairs settings with a system locale and lists the whole configuration they must
    // give. The locale matters when the settings do not name a known language.
    void config_data()
    {
        QTest::addColumn<AppSettings>("settings");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<AIProvider>("provider");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("baseURL");
        QTest::addColumn<QString>("language");

        AppSettings defaults;
        QTest::newRow("defaults, English system") << defaults << "en_US" << AIProvider::Anthropic << ""
                                                  << "claude-haiku-4-5-20251001"
                                                  << ""
                                                  << "";
        // Provider names are matched exactly, so "OpenAI" is not "openai" and falls back to
        // Anthropic. The key must follow the provider actually chosen: "sk-a" and not "sk-o".
        AppSettings upper;
        upper.summaryProvider = QStringLiteral("OpenAI");
        upper.openaiKey = QStringLiteral("sk-o");
        upper.anthropicKey = QStringLiteral("sk-a");
        QTest::newRow("provider differs in case") << upper << "en_US" << AIProvider::Anthropic << "sk-a"
                                                  << "claude-haiku-4-5-20251001"
                                                  << ""
                                                  << "";
        // Only an empty model is replaced by the default. Blanks are kept here and refused later,
        // when a call reports that no model is picked.
        AppSettings blanks;
        blanks.claudeModel = QStringLiteral("  ");
        QTest::newRow("model of blanks stays") << blanks << "en_US" << AIProvider::Anthropic << ""
                                               << "  "
                                               << ""
                                               << "";
        // An empty model becomes the provider's default. English picked by hand gives the language
        // "English", even on a German system, while an English system with no choice made gives no
        // language at all.
        AppSettings openai;
        openai.summaryProvider = QStringLiteral("openai");
        openai.openaiKey = QStringLiteral("sk-o");
        openai.openaiSummaryModel = QString();
        openai.appLanguage = QStringLiteral("en");
        QTest::newRow("openai, English picked") << openai << "de_DE" << AIProvider::OpenAI << "sk-o"
                                                << "gpt-4o-mini"
                                                << ""
                                                << "English";
        // The custom base URL is filled in but must not reach the configuration of another
        // provider.
        AppSettings gemini;
        gemini.summaryProvider = QStringLiteral("gemini");
        gemini.geminiModel = QString();
        gemini.customBaseURL = QStringLiteral("https://ignored");
        QTest::newRow("gemini, German system") << gemini << "de_DE" << AIProvider::Gemini << ""
                                               << "gemini-3.1-flash-lite-preview"
                                               << ""
                                               << "German (Deutsch)";
        // The custom provider has no default model, so it stays empty. The base URL is passed on
        // with its blanks and final slash; they are trimmed when the call is made.
        AppSettings custom;
        custom.summaryProvider = QStringLiteral("custom");
        custom.customKey = QStringLiteral("ck");
        custom.customBaseURL = QStringLiteral(" http://localhost:1234/v1/ ");
        custom.appLanguage = QStringLiteral("ja");
        QTest::newRow("custom, Japanese picked") << custom << "en_US" << AIProvider::Custom << "ck"
                                                 << ""
                                                 << " http://localhost:1234/v1/ "
                                                 << "Japanese (日本語)";
        // An unknown language code is treated as if none was picked, so the system locale decides.
        // A Taiwanese locale also maps to Simplified Chinese, the one Chinese entry these rows
        // expect.
        AppSettings unknown;
        unknown.appLanguage = QStringLiteral("klingon");
        QTest::newRow("unknown language, Taiwan") << unknown << "zh_TW" << AIProvider::Anthropic << ""
                                                  << "claude-haiku-4-5-20251001"
                                                  << ""
                                                  << "Simplified Chinese (中文/简体)";
        AppSettings zh;
        zh.appLanguage = QStringLiteral("zh-Hans");
        QTest::newRow("Chinese picked") << zh << "fr_FR" << AIProvider::Anthropic << ""
                                        << "claude-haiku-4-5-20251001"
                                        << ""
                                        << "Simplified Chinese (中文/简体)";
        QTest::newRow("auto, Spanish system") << defaults << "es_ES" << AIProvider::Anthropic << ""
                                              << "claude-haiku-4-5-20251001"
                                              << ""
                                              << "Spanish (Español)";
        // Italian is not among the languages the lookup knows, so no language is given, and
        // English is not put in its place.
        QTest::newRow("auto, Italian system") << defaults << "it_IT" << AIProvider::Anthropic << ""
                                              << "claude-haiku-4-5-20251001"
                                              << ""
                                              << "";
    }

    void config()
    {
        QFETCH(AppSettings, settings);
        QFETCH(QString, locale);
        const AIClientConfig config = AIClientConfig::fromSettings(settings, QLocale(locale));
        QTEST(config.provider, "provider");
        QTEST(config.apiKey, "key");
        // A null and an empty string compare as equal above, so the rule that the key is never
        // null needs its own check.
        QVERIFY(!config.apiKey.isNull());
        QTEST(config.model, "model");
        QTEST(config.baseURL, "baseURL");
        QTEST(config.language, "language");
    }

    // Compares whole prompts byte for byte with stored files, together with the token limit of
    // each operation. The language has blanks around it, so the files also fix how it is trimmed.
    // A change in prompt wording needs the matching files changed too.
    void goldenPrompts()
    {
        AIClientConfig config = configFor(AIProvider::Anthropic);
        config.language = QStringLiteral(" German (Deutsch)\t");
        // Reads the latest recorded call, so it must run right after the operation it checks. A
        // failed comparison returns from the lambda only, and the test goes on to the next
        // operation.
        const auto check = [](ScriptedExchange &exchange, const char *name, int maxTokens) {
            const ScriptedExchange::Call call = exchange.last();
            QCOMPARE(call.system.toUtf8(), fixture(QLatin1String(name) + QLatin1String(".system.txt")));
            QCOMPARE(call.user.toUtf8(), fixture(QLatin1String(name) + QLatin1String(".user.txt")));
            QCOMPARE(call.maxTokens, maxTokens);
            QVERIFY(call.jsonMode);
        };

        ScriptedExchange exchange;
        QVERIFY(await(AIService::analyze(kTranscript, kEpisode, kShow, config, exchange)).ok());
        check(exchange, "analyze", 3500);
        // The long transcript texts are built on a worker thread, not the caller's.
        QVERIFY(exchange.last().thread != QThread::currentThread());

        QVERIFY(await(AIService::ask(
                          QStringLiteral("Why does attention need training?"), kEpisode, kTranscript, config, exchange))
                    .ok());
        check(exchange, "ask", 700);
        // ask() also builds its transcript text on a worker, so the thread recorded must differ
        // from the test's own.
        QVERIFY(exchange.last().thread != QThread::currentThread());

        // A summary and takeaways are given, so the transcript line "unused" must not appear in
        // the prompt. The blanks around the summary and before the second takeaway test the
        // trimming.
        QVERIFY(await(AIService::suggestQuestions(timed({ { 0, QStringLiteral("unused") } }),
                          QStringLiteral("  A conversation about reading slowly.\n"),
                          { QStringLiteral("Slow reading still matters."), QStringLiteral(" Attention is a muscle.") },
                          kEpisode, kShow, config, exchange))
                    .ok());
        check(exchange, "suggestQuestions", 400);

        QVERIFY(await(AIService::defineConcept(QStringLiteral("Slow reading"), QStringLiteral("Editorial"),
                          { { kEpisode, QStringLiteral("Today: why slow reading still matters.") },
                              { QStringLiteral("Deep Work"), QStringLiteral("Reading without hurry.") } },
                          config, exchange))
                    .ok());
        check(exchange, "defineConcept", 600);
    }

    void blankLanguageAddsNothing()
    {
        ScriptedExchange exchange;
        AIClientConfig config = configFor(AIProvider::Anthropic);
        // Blanks alone count as no language. The checks below see both sides of this: the added
        // instruction is absent, and the prompt ends with its normal last words.
        config.language = QStringLiteral(" \t ");
        QVERIFY(
            await(AIService::defineConcept(QStringLiteral("x"), QStringLiteral("Mind"), {}, config, exchange)).ok());
        QVERIFY(!exchange.last().system.contains(QStringLiteral("IMPORTANT")));
        QVERIFY(exchange.last().system.endsWith(QStringLiteral("in the first three words.")));
        // With no mentions the list between the heading and the closing request is simply empty;
        // the prompt keeps its shape.
        QVERIFY(exchange.last().user.contains(QStringLiteral("episodes:\n\n\nReturn JSON.")));
    }

    // The transcript part is limited to 150,000 characters, counted with the time mark and line
    // break of each line. Lines are taken whole, and the first one that would pass the limit ends
    // the text.
    void transcriptCap_data()
    {
        QTest::addColumn<QList<TimedLine>>("transcript");
        QTest::addColumn<QString>("sent");

        // "[0s] " + text + "\n" is 6 characters around the text.
        const QString fits = QString(150'000 - 6, u'a');
        QTest::newRow("lines just reach the cap") << timed({ { 0, fits } }) << QStringLiteral("[0s] ") + fits + u'\n';
        // One more character makes 150,001, so the first line is left out. The short second line
        // would fit but is not sent either, because nothing after the first refused line is taken.
        QTest::newRow("first line too long")
            << timed({ { 0, fits + u'a' }, { 1, QStringLiteral("short") } }) << QString();
        // Counted in user-perceived characters: 149,994 accented letters are 299,988 code units and still fit.
        const QString accented = QStringLiteral("e\u0301").repeated(150'000 - 6);
        QTest::newRow("graphemes, not code units")
            << timed({ { 0, accented }, { 1, QStringLiteral("x") } }) << QStringLiteral("[0s] ") + accented + u'\n';
        // The first line uses 149,006 characters. The second needs 2,006 more and passes the
        // limit, so the text ends there. The third would still fit, but sending it would leave a
        // hole in the transcript.
        QTest::newRow("stops at the first line that passes")
            << timed({ { 0, QString(149'000, u'a') }, { 5, QString(2'000, u'b') }, { 6, QStringLiteral("c") } })
            << QStringLiteral("[0s] ") + QString(149'000, u'a') + u'\n';
        // A negative time and NaN become 0, a huge one becomes 1,000,000,000, and 59.99 is cut to
        // 59 and not rounded up. The clamp must come before the conversion to a whole number,
        // which is undefined in C++ for values out of range.
        QTest::newRow("provider times clamped") << timed({ { -4.5, QStringLiteral("a") },
            { qQNaN(), QStringLiteral("b") }, { 1e300, QStringLiteral("c") }, { 59.99, QStringLiteral("d") } })
                                                << QStringLiteral("[0s] a\n[0s] b\n[1000000000s] c\n[59s] d\n");
        QTest::newRow("empty") << QList<TimedLine>() << QString();
    }

    void transcriptCap()
    {
        QFETCH(QList<TimedLine>, transcript);
        QFETCH(QString, sent);
        ScriptedExchange exchange;
        QVERIFY(await(AIService::analyze(transcript, QStringLiteral("E"), QStringLiteral("S"),
                          configFor(AIProvider::Anthropic), exchange))
                    .ok());
        // The whole question is compared, so an empty transcript must still leave the heading and
        // the closing line in place.
        QCOMPARE(exchange.last().user,
            QStringLiteral("Show: S\nEpisode: E\n\nTranscript:\n") + sent + QStringLiteral("\n\nReturn JSON."));
    }

    void suggestionContext()
    {
        ScriptedExchange exchange;
        QStringList texts;
        QList<TimedLine> transcript;
        // Each entry is 8 characters, zero-padded so that all are equally long. Joined by spaces,
        // 4,000 of them make 35,999 characters, which is more than the limit of 30,000.
        for (int i = 0; i < 4000; ++i) {
            texts.append(QStringLiteral("line%1").arg(i, 4, 10, QLatin1Char('0')));
            transcript.append({ i, double(i), texts.last(), {} });
        }
        // The summary is only blanks and there are no takeaways, so the question must fall back to
        // the transcript.
        QVERIFY(await(AIService::suggestQuestions(transcript, QStringLiteral(" \n "), {}, kEpisode, kShow,
                          configFor(AIProvider::Anthropic), exchange))
                    .ok());
        // The cut is by characters and not by entries. 3,333 entries with their spaces fill
        // 29,997, so the excerpt ends with "lin", the start of the next one.
        const QString excerpt = texts.join(u' ').left(30'000);
        QCOMPARE(exchange.last().user,
            QStringLiteral("Show: The Long Table\nEpisode: Slow Reading, Part 2\n\n"
                           "Transcript excerpt:\n")
                + excerpt + QStringLiteral("\n\nReturn JSON with a `questions` array."));
    }

    void mentionsCut()
    {
        ScriptedExchange exchange;
        QList<AIService::Mention> mentions;
        // Mention number i has its digit in the title and 900 times in its text, so the digits in
        // the prompt show which mentions were used.
        for (int i = 1; i <= 7; ++i)
            mentions.append({ QStringLiteral("Episode %1 with a title longer than anything").arg(i),
                QString(900, QLatin1Char('0' + i)) });
        QVERIFY(await(AIService::defineConcept(QStringLiteral("N"), QStringLiteral("Body"), mentions,
                          configFor(AIProvider::Anthropic), exchange))
                    .ok());
        const QStringList sent = exchange.last().user.split(u'\n');
        // Six of the seven mentions are kept and each text is cut from 900 to 800 characters. The
        // title is not cut. No "7" anywhere in the question proves that the last mention left
        // neither title nor text behind.
        QCOMPARE(sent.filter(QStringLiteral("with a title longer than anything\": ")).size(), 6);
        QCOMPARE(
            sent.value(4), QStringLiteral("1. \"Episode 1 with a title longer than anything\": ") + QString(800, u'1'));
        QVERIFY(!exchange.last().user.contains(u'7'));
    }

    void analysisReading_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("takeaways"); // "text@t", or "text" without a time
        QTest::addColumn<QStringList>("concepts"); // "name/cluster"

        // A time given as a string or below 0 is dropped and the takeaway kept, while 1e300 is
        // clamped. Takeaways with blank or missing text go altogether. Clusters must match
        // exactly: " Body" with its blank, "mind" in lower case and a missing one all become
        // "Other".
        QTest::newRow("full") << R"({"summary":"  An episode. ","takeaways":[{"text":" First ","t":75},
            {"text":"Second","t":75.5},{"text":"Third","t":"80"},{"text":"  "},{"t":3},{"text":"Fourth","t":-2},
            {"text":"Fifth","t":1e300}],"concepts":[{"name":"Slow web","cluster":"Editorial"},
            {"name":"Sleep","cluster":" Body"},{"name":"Focus","cluster":"mind"},{"name":"Noise"}]})"
                              << "An episode."
                              << QStringList { "First@75", "Second@75.5", "Third", "Fourth", "Fifth@1000000000" }
                              << QStringList { "Slow web/Editorial", "Sleep/Other", "Focus/Other", "Noise/Other" };
        // Plain strings are accepted in place of objects; they are trimmed, empty ones are
        // dropped, and none has a time.
        QTest::newRow("takeaways as strings") << R"({"takeaways":[" a ","","b"]})"
                                              << "" << QStringList { "a", "b" } << QStringList {};
        // A list that mixes objects and strings fits neither form and is dropped as a whole, so
        // not even "a" is kept. The summary still makes the analysis a success.
        QTest::newRow("mixed takeaways count as missing") << R"({"summary":"s","takeaways":[{"text":"a"},"b"]})"
                                                          << "s" << QStringList {} << QStringList {};
        // Twelve entries, the second with a blank name. The first ten are taken before blank names
        // are dropped, so c1 and c3 to c10 remain: nine concepts, and c11 does not move up to fill
        // the gap.
        QString twelve = QStringLiteral("{\"concepts\":[{\"name\":\"c1\",\"cluster\":\"Craft\"},{\"name\":\" \"}");
        for (int i = 3; i <= 12; ++i)
            twelve += QStringLiteral(",{\"name\":\"c%1\",\"cluster\":\"Mind\"}").arg(i);
        twelve += QStringLiteral("]}");
        QStringList nine { QStringLiteral("c1/Craft") };
        for (int i = 3; i <= 10; ++i)
            nine.append(QStringLiteral("c%1/Mind").arg(i));
        QTest::newRow("first ten concepts") << twelve << "" << QStringList {} << nine;
        // Members of the wrong type count as missing. The one concept is enough for the analysis
        // to succeed.
        QTest::newRow("wrong types") << R"({"summary":5,"takeaways":{"text":"a"},"concepts":[{"name":"c"}]})"
                                     << "" << QStringList {} << QStringList { "c/Other" };
        // What a provider can make the program keep is bounded, whatever the reply holds.
        QString many = QStringLiteral("{\"takeaways\":[");
        QStringList kept;
        // Builds 10,000 takeaways, of which the first 200 in the order of the reply must be kept.
        for (int i = 0; i < 10'000; ++i) {
            many += QStringLiteral("%1{\"text\":\"t%2\"}").arg(i ? QStringLiteral(",") : QString()).arg(i);
            if (i < 200)
                kept.append(QStringLiteral("t%1").arg(i));
        }
        many += QStringLiteral("]}");
        QTest::newRow("two hundred takeaways") << many << "" << kept << QStringList {};
        // The limits are 20,000 characters for the summary and 1,000 each for a takeaway and a
        // concept name. "%2" appears twice in the pattern, so both get the same 5,000 characters.
        QTest::newRow("long texts cut") << QStringLiteral(
            R"({"summary":"%1","takeaways":["%2"],"concepts":[{"name":"%2"}]})")
                                               .arg(QString(30'000, u's'), QString(5'000, u't'))
                                        << QString(20'000, u's') << QStringList { QString(1'000, u't') }
                                        << QStringList { QString(1'000, u't') + QStringLiteral("/Other") };
    }

    // A reply with nothing to store is a failure, so a good stored analysis is not replaced by nothing.
    void anAnalysisWithNothingInItFails_data()
    {
        // All the rows are valid JSON objects, so the failure must be NoAnalysis and not NoJSON.
        QTest::addColumn<QString>("reply");
        QTest::newRow("no members") << QStringLiteral("{}");
        QTest::newRow("other members") << QStringLiteral(R"({"answer":"a"})");
        QTest::newRow("wrong types") << QStringLiteral(R"({"summary":5,"takeaways":{"text":"a"},"concepts":"x"})");
        QTest::newRow("empty values") << QStringLiteral(R"({"summary":"  ","takeaways":[{"text":" "}],"concepts":[]})");
    }
    void anAnalysisWithNothingInItFails()
    {
        QFETCH(QString, reply);
        ScriptedExchange exchange(reply);
        const AIResult<AIAnalysis> result = await(AIService::analyze(
            {}, QStringLiteral("E"), QStringLiteral("S"), configFor(AIProvider::Anthropic), exchange));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().kind(), AIError::Kind::NoAnalysis);
        QCOMPARE(result.error().description(),
            QStringLiteral("Anthropic Claude returned no summary, takeaways or concepts."));
    }

    void analysisReading()
    {
        QFETCH(QString, reply);
        // The reply is wrapped in a sentence and a fence, so each row also goes through the search
        // for the JSON object.
        ScriptedExchange exchange(QStringLiteral("Here you go:\n```json\n") + reply + QStringLiteral("\n```"));
        const AIResult<AIAnalysis> result = await(AIService::analyze(
            {}, QStringLiteral("E"), QStringLiteral("S"), configFor(AIProvider::Anthropic), exchange));
        QVERIFY(result.ok());
        QTEST(result.value().summary, "summary");
        // The lists are flattened to strings so that a failed comparison can be read. Twelve
        // digits are asked for because the default of six would print 1000000000 as 1e+09.
        QStringList takeaways;
        for (const AIAnalysis::Takeaway &takeaway : result.value().takeaways)
            takeaways.append(takeaway.t ? takeaway.text + u'@' + QString::number(*takeaway.t, 'g', 12) : takeaway.text);
        QTEST(takeaways, "takeaways");
        QStringList concepts;
        for (const AIAnalysis::Concept &concept_ : result.value().concepts)
            concepts.append(concept_.name + u'/' + concept_.cluster);
        QTEST(concepts, "concepts");
    }

    void answerReading_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("citations"); // "line@t"

        QTest::newRow("first four") << R"({"answer":" Because. ","citations":[{"line":1,"t":12},{"line":"2","t":3},
            {"line":3},{"line":4.5,"t":1},{"line":5,"t":-7},{"line":6,"t":6}]})"
                                    << "Because." << QStringList { "1@12", "3@0" };
        // A line number too large for an integer drops the citation. A negative one is kept as it
        // is, its time clamped to 1,000,000,000. A time given as a string counts as 0, whereas a
        // takeaway would lose its time.
        QTest::newRow("huge values")
            << R"({"citations":[{"line":1e20,"t":1},{"line":-3,"t":1e300},{"line":2,"t":"9"}]})"
            << "" << QStringList { "-3@1000000000", "2@0" };
        QTest::newRow("mixed citations count as missing") << R"({"answer":"a","citations":[{"line":1},2]})"
                                                          << "a" << QStringList {};
        QTest::newRow("long answer cut") << QStringLiteral(R"({"answer":"%1"})").arg(QString(25'000, u'a'))
                                         << QString(20'000, u'a') << QStringList {};
    }

    void answerReading()
    {
        QFETCH(QString, reply);
        ScriptedExchange exchange(reply);
        const AIResult<AIAnswer> result = await(
            AIService::ask(QStringLiteral("Q"), QStringLiteral("E"), {}, configFor(AIProvider::Anthropic), exchange));
        // An answer can be empty and still succeed, as in the row with citations alone. That
        // differs from analyze(), where a reply with nothing in it is a failure.
        QVERIFY(result.ok());
        QTEST(result.value().answer, "answer");
        QStringList citations;
        for (const AIAnswer::Citation &citation : result.value().citations)
            citations.append(QString::number(citation.line) + u'@' + QString::number(citation.t, 'g', 12));
        QTEST(citations, "citations");
    }

    void questionsAndDefinition_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("definition");

        QTest::newRow("seven questions") << R"({"questions":["a?","b?","c?","d?","e?","f?","g?"]})"
                                         << QStringList { "a?", "b?", "c?", "d?", "e?" } << "";
        // Blank questions are dropped before the limit of five is applied: "d?" is the sixth entry
        // and is still kept. Concepts are counted the other way round.
        QTest::newRow("blank questions dropped")
            << R"({"questions":[" a? ","","b?"," ","c?","d?"]})" << QStringList { "a?", "b?", "c?", "d?" } << "";
        // One entry that is not a string makes the whole list count as missing, so "a?" is lost
        // too.
        QTest::newRow("a number among them") << R"({"questions":["a?",3]})" << QStringList {} << "";
        QTest::newRow("definition") << "Sure. {\"definition\":\"  It means this.\\n\"}" << QStringList {}
                                    << "It means this.";
    }

    // Each reply is read by both operations. The one whose member is missing must succeed with an
    // empty result, not fail.
    void questionsAndDefinition()
    {
        QFETCH(QString, reply);
        ScriptedExchange exchange(reply);
        const AIClientConfig config = configFor(AIProvider::Anthropic);
        const AIResult<QStringList> questions = await(
            AIService::suggestQuestions({}, {}, {}, QStringLiteral("E"), QStringLiteral("S"), config, exchange));
        QVERIFY(questions.ok());
        QTEST(questions.value(), "questions");
        const AIResult<QString> definition
            = await(AIService::defineConcept(QStringLiteral("N"), QStringLiteral("C"), {}, config, exchange));
        QVERIFY(definition.ok());
        QTEST(definition.value(), "definition");
    }

    void noJSON()
    {
        ScriptedExchange exchange(QStringLiteral("I'd rather not."));
        const AIClientConfig config = configFor(AIProvider::Gemini);
        const AIResult<QString> definition
            = await(AIService::defineConcept(QStringLiteral("N"), QStringLiteral("C"), {}, config, exchange));
        QVERIFY(!definition.ok());
        QCOMPARE(definition.error().description(), QStringLiteral("Google Gemini returned no JSON."));
        // The same reply makes analyze() fail with NoJSON and not NoAnalysis: a reply without an
        // object is told apart from an object with nothing in it.
        QCOMPARE(await(AIService::analyze({}, {}, {}, config, exchange)).error().kind(), AIError::Kind::NoJSON);
    }

    void manyOperationsAtOnceEachGetTheirOwnReply()
    {
        // Declared before the futures, since the service gets it by reference and pool threads use
        // it until the last operation is done.
        LateExchange exchange;
        QList<QFuture<AIResult<AIAnswer>>> asks;
        QList<QFuture<AIResult<AIAnalysis>>> analyses;
        // Starts 800 operations before waiting for any, so many are under way together and finish
        // in no fixed order.
        for (int i = 0; i < 400; ++i) {
            asks.append(AIService::ask(
                QStringLiteral("Q"), QString::number(i), {}, configFor(AIProvider::Anthropic), exchange));
            // The show is empty, but the first line of the question still reads "Show:". That
            // becomes the summary, so the analysis is not refused as empty.
            analyses.append(AIService::analyze({}, QString(), QString(), configFor(AIProvider::Anthropic), exchange));
        }
        for (int i = 0; i < asks.size(); ++i) {
            const AIResult<AIAnswer> answer = await(asks[i]);
            QVERIFY(answer.ok());
            // The episode name is the loop number and stands in the first line of the question, so
            // operation 7 must get back "Episode: 7". A mix-up between operations would show as
            // another number.
            QCOMPARE(answer.value().answer, QStringLiteral("Episode: ") + QString::number(i));
            QVERIFY(await(analyses[i]).ok());
        }
    }

    void analyzeOverHttp()
    {
        // The whole road: transcript built on a worker, exchange on the application thread, reply read.
        const QString content = QStringLiteral("```json\n")
            + QLatin1String(
                R"({"summary":"S.","takeaways":[{"text":"T","t":12}],"concepts":[{"name":"N","cluster":"Mind"}]})")
            + QStringLiteral("\n```");
        // The analysis is JSON text inside a string of the outer JSON reply, so it is unpacked
        // twice: once by the provider's reply format, once by the search for the object.
        const QJsonObject reply { { QStringLiteral("choices"),
            QJsonArray { QJsonObject {
                { QStringLiteral("message"), QJsonObject { { QStringLiteral("content"), content } } } } } } };
        m_server->route(QStringLiteral("/v1/chat/completions"),
            ScriptedReply::text(QJsonDocument(reply).toJson(), "application/json"));
        // No exchange is passed, so the default one is used and the request really goes over HTTP
        // to the loopback server.
        const AIResult<AIAnalysis> result
            = await(AIService::analyze(kTranscript, kEpisode, kShow, configFor(AIProvider::OpenAI)));
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error().description()));
        QCOMPARE(result.value().summary, QStringLiteral("S."));
        QCOMPARE(result.value().takeaways.size(), 1);
        QCOMPARE(result.value().takeaways.first().t, std::optional<double>(12));
        QCOMPARE(result.value().concepts.first().cluster, QStringLiteral("Mind"));
        const QJsonObject sent = QJsonDocument::fromJson(m_server->requests().constFirst().body).object();
        // The token limit and the JSON mode chosen by analyze() must arrive in the body that was
        // sent, which ties the scripted tests above to the real request.
        QCOMPARE(sent.value(QStringLiteral("max_tokens")).toInt(), 3500);
        QCOMPARE(sent.value(QStringLiteral("response_format")).toObject().value(QStringLiteral("type")).toString(),
            QStringLiteral("json_object"));
    }
};

TUVO_TEST_MAIN(TestAIService)
#include "tst_aiservice.moc"
