#pragma once

#include "AI/AIProvider.h"
#include "Platform/WebFailure.h"

#include <QString>
#include <optional>

// Why an AI request failed, with the text shown to the user. The first five kinds are the client's own
// checks and the provider's status; the rest wrap what went wrong below it (a key that cannot go into a
// header, an address that does not parse, the connection, a reply that is not the expected record, an
// analysis that holds nothing).
class AIError
{
public:
    enum class Kind {
        MissingKey,
        MissingModel,
        Http,
        NoJSON,
        MissingBaseURL,
        InvalidKey,
        BadAddress,
        Transport,
        BadReply,
        NoAnalysis,
    };

    static AIError missingKey(AIProvider provider) { return { Kind::MissingKey, provider }; }
    static AIError missingModel(AIProvider provider) { return { Kind::MissingModel, provider }; }
    static AIError http(AIProvider provider, int code, const QString &body);
    static AIError noJSON(AIProvider provider) { return { Kind::NoJSON, provider }; }
    static AIError missingBaseURL() { return { Kind::MissingBaseURL, AIProvider::Custom }; }
    static AIError invalidKey(AIProvider provider) { return { Kind::InvalidKey, provider }; }
    static AIError badAddress(AIProvider provider) { return { Kind::BadAddress, provider }; }
    // The exchange failed: a reply past the cap is BadReply, every other failure Transport. `key` is kept
    // out of the text (a Gemini key travels in the address that Qt's words may quote).
    static AIError transport(AIProvider provider, const WebFailure &failure, const QString &key);
    static AIError badReply(AIProvider provider, const QString &detail);
    // An analysis reply with no summary, takeaways or concepts.
    static AIError noAnalysis(AIProvider provider) { return { Kind::NoAnalysis, provider }; }

    Kind kind() const { return m_kind; }
    AIProvider provider() const { return m_provider; }
    int code() const { return m_code; }
    // The whole reply body of an `Http` failure; only the description cuts it.
    const QString &body() const { return m_text; }

    // The user-facing text.
    QString description() const;

private:
    AIError(Kind kind, AIProvider provider) : m_kind(kind), m_provider(provider) { }

    Kind m_kind;
    AIProvider m_provider;
    int m_code = 0;
    QString m_text; // the body of Http, the detail of Transport and BadReply
};
