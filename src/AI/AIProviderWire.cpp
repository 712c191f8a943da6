/*
 * Translates between the program's plain system and user texts and the wire formats of the
 * providers, without sending anything itself. request() lets a per-provider builder make the
 * headers and body, composes the address and checks it before handing the request back.
 * replyText() parses the reply and pulls the text out through a Reader, which gathers the first
 * mismatch while the extraction runs on. OpenAI and custom endpoints share one format in both
 * directions. Problems come back as AIError values.
 */
#include "AI/AIProviderWire.h"

#include "Platform/Hosts.h"
#include "Platform/WebAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// Goes into the chat and Gemini bodies; the Anthropic body carries no temperature.
constexpr double kTemperature = 0.4;

// A web address as written, without a fragment (which would never reach the provider).
std::optional<QUrl> strictWebAddress(const QString &text)
{
    // A "#" typed into a key or model would cut off the rest of the address as a fragment, so such
    // an address is refused.
    const QUrl url = WebAddress::fromText(text);
    if (!url.isValid() || url.hasFragment())
        return std::nullopt;
    return url;
}

QJsonObject textPart(const QString &text)
{
    return QJsonObject { { QStringLiteral("text"), text } };
}

QJsonObject message(const char *role, const QString &content)
{
    return QJsonObject { { QStringLiteral("role"), QLatin1String(role) }, { QStringLiteral("content"), content } };
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

AIWireRequest anthropic(
    const QString &key, const QString &model, const QString &system, const QString &user, int maxTokens)
{
    AIWireRequest request;
    request.headers = { { "x-api-key", key.toUtf8() }, { "anthropic-version", "2023-06-01" } };
    // The system text is a member of its own in this format, not a message; the messages hold just
    // the user's turn.
    request.body = compact({
        { QStringLiteral("model"), model },
        { QStringLiteral("max_tokens"), maxTokens },
        { QStringLiteral("system"), system },
        { QStringLiteral("messages"), QJsonArray { message("user", user) } },
    });
    return request;
}

AIWireRequest chat(const QString &key, const QString &model, const QString &system, const QString &user, int maxTokens,
    bool responseFormat)
{
    AIWireRequest request;
    request.headers = { { "Authorization", "Bearer " + key.toUtf8() } };
    // Here the system text is the first message, ahead of the user's, unlike in the Anthropic
    // body.
    QJsonObject body {
        { QStringLiteral("model"), model },
        { QStringLiteral("messages"), QJsonArray { message("system", system), message("user", user) } },
        { QStringLiteral("max_tokens"), maxTokens },
        { QStringLiteral("temperature"), kTemperature },
    };
    if (responseFormat)
        body.insert(QStringLiteral("response_format"),
            QJsonObject { { QStringLiteral("type"), QStringLiteral("json_object") } });
    request.body = compact(body);
    return request;
}

// Takes no key or model because both travel in the address, which request() composes.
AIWireRequest gemini(const QString &system, const QString &user, int maxTokens, bool jsonMode)
{
    AIWireRequest request;
    QJsonObject generation {
        { QStringLiteral("maxOutputTokens"), maxTokens },
        { QStringLiteral("temperature"), kTemperature },
    };
    if (jsonMode)
        generation.insert(QStringLiteral("responseMimeType"), QStringLiteral("application/json"));
    request.body = compact({
        { QStringLiteral("systemInstruction"),
            QJsonObject { { QStringLiteral("parts"), QJsonArray { textPart(system) } } } },
        { QStringLiteral("contents"),
            QJsonArray { QJsonObject { { QStringLiteral("role"), QStringLiteral("user") },
                { QStringLiteral("parts"), QJsonArray { textPart(user) } } } } },
        { QStringLiteral("generationConfig"), generation },
    });
    return request;
}

// The model and key go into the address as typed; one that would move the key out of its query item or
// end the path early is refused rather than sent somewhere else.
bool isGeminiAddress(const QUrl &url)
{
    // A key "abc&x=1" gives two query items and is refused. A model "m?x=" ends the path at
    // "/models/m", without the expected suffix, and is refused too.
    const auto items = QUrlQuery(url).queryItems();
    return url.path().endsWith(QLatin1String(":generateContent")) && items.size() == 1
        && items.first().first == QLatin1String("key");
}

// Reading a reply record: a member that is required, or present with the wrong type, fails the read
// with a short note of what was wrong.
class Reader
{
public:
    // Empty as long as nothing has failed; ok() rests on that, so a note must never be empty.
    QString error;

    bool ok() const { return error.isEmpty(); }

    QJsonArray array(const QJsonObject &object, const char *key, bool required)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isArray())
            return value.toArray();
        // Undefined stands for an absent member. An absent or null one passes as empty when
        // optional, while a wrong type fails either way.
        if ((!value.isUndefined() && !value.isNull()) || required)
            fail(key, "an array");
        return {};
    }

    // Takes the value itself, not its parent, so that array elements can be checked too; `key`
    // serves only to name the place in the note.
    QJsonObject object(const QJsonValue &value, const char *key, bool required)
    {
        if (value.isObject())
            return value.toObject();
        if ((!value.isUndefined() && !value.isNull()) || required)
            fail(key, "an object");
        return {};
    }

    // Has no required form: an absent or null member reads as empty text, and only another type,
    // such as a number, is an error.
    QString text(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString())
            return value.toString();
        if (!value.isUndefined() && !value.isNull())
            fail(key, "a string");
        return {};
    }

private:
    void fail(const char *key, const char *what)
    {
        // Keeps the first failure. Reading goes on with empty values after it, and the later
        // complaints that may cause would hide the real reason.
        if (ok())
            error = QStringLiteral("\"%1\" is missing or not %2").arg(QLatin1String(key), QLatin1String(what));
    }
};

QString anthropicText(Reader &reader, const QJsonObject &root)
{
    QString text;
    // Blocks are joined in order with nothing between them: texts "a" and "b" give "ab". A block
    // without a text member adds nothing, but one that is not an object fails the read.
    for (const QJsonValue &block : reader.array(root, "content", true))
        text += reader.text(reader.object(block, "content", true), "text");
    return text;
}

QString chatText(Reader &reader, const QJsonObject &root)
{
    QString text;
    const QJsonArray choices = reader.array(root, "choices", true);
    // The first choice supplies the text, yet the loop reads the others as well, so a malformed
    // later choice still fails the whole reply.
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const QJsonObject choice = reader.object(choices.at(i), "choices", true);
        const QJsonObject message = reader.object(choice.value(QLatin1String("message")), "message", true);
        const QString content = reader.text(message, "content");
        if (i == 0)
            text = content;
    }
    return text;
}

QString geminiText(Reader &reader, const QJsonObject &root)
{
    QString text;
    // Candidates, content and parts may all be absent, which gives an empty text rather than an
    // error. Where there are several candidates, the parts of all of them are joined.
    for (const QJsonValue &candidate : reader.array(root, "candidates", false)) {
        const QJsonObject content = reader.object(
            reader.object(candidate, "candidates", true).value(QLatin1String("content")), "content", false);
        for (const QJsonValue &part : reader.array(content, "parts", false))
            text += reader.text(reader.object(part, "parts", true), "text");
    }
    return text;
}

} // namespace

AIResult<AIWireRequest> AIProviderWire::request(AIProvider provider, const QString &key, const QString &model,
    const QString &baseURL, const QString &system, const QString &user, int maxTokens, bool jsonMode)
{
    const Hosts &hosts = Hosts::current();
    AIWireRequest request;
    QString address;
    switch (provider) {
    case AIProvider::Anthropic:
        request = anthropic(key, model, system, user, maxTokens);
        address = Hosts::base(hosts.anthropic) + QLatin1String("/v1/messages");
        break;
    case AIProvider::OpenAI:
        request = chat(key, model, system, user, maxTokens, jsonMode);
        address = Hosts::base(hosts.openai) + QLatin1String("/v1/chat/completions");
        break;
    case AIProvider::Custom: {
        QString base = baseURL.trimmed();
        while (base.startsWith(u'/'))
            base.remove(0, 1);
        while (base.endsWith(u'/'))
            base.chop(1);
        // Also reached when the setting held nothing but slashes.
        if (base.isEmpty())
            return AIError::missingBaseURL();
        // Custom endpoints speak the chat dialect but not always its JSON switch.
        request = chat(key, model, system, user, maxTokens, false);
        address = base + QLatin1String("/chat/completions");
        break;
    }
    case AIProvider::Gemini:
        request = gemini(system, user, maxTokens, jsonMode);
        // Model and key are joined in unescaped, so what they may contain is judged by the address
        // checks after the switch.
        address = Hosts::base(hosts.gemini) + QLatin1String("/v1beta/models/") + model
            + QLatin1String(":generateContent?key=") + key;
        break;
    }
    // Checked once for all providers, because a custom base or a Gemini model or key can spoil the
    // address.
    const std::optional<QUrl> url = strictWebAddress(address);
    if (!url || (provider == AIProvider::Gemini && !isGeminiAddress(*url)))
        return AIError::badAddress(provider);
    request.url = *url;
    request.headers.prepend({ "Content-Type", "application/json" });
    return request;
}

AIResult<QString> AIProviderWire::replyText(AIProvider provider, const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Covers bodies that are not JSON at all, such as an HTML page or an empty reply; the parser's
    // own words become the detail.
    if (parseError.error != QJsonParseError::NoError)
        return AIError::badReply(provider, parseError.errorString());
    // Valid JSON can still have an array at the top: "[]" parses but has no members to read.
    if (!document.isObject())
        return AIError::badReply(provider, QStringLiteral("the reply is not a JSON object"));
    Reader reader;
    QString text;
    switch (provider) {
    case AIProvider::Anthropic:
        text = anthropicText(reader, document.object());
        break;
    case AIProvider::OpenAI:
    case AIProvider::Custom:
        text = chatText(reader, document.object());
        break;
    case AIProvider::Gemini:
        text = geminiText(reader, document.object());
        break;
    }
    // Must come before the text is returned: after a failed read it may hold just the pieces that
    // could be read. An empty text without an error does count as success, so callers have to
    // expect one.
    if (!reader.ok())
        return AIError::badReply(provider, reader.error);
    return text;
}
