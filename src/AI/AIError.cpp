/*
 * Builds the errors that carry more than a kind and a provider, and words every kind for the user.
 * The factories store the raw code and text, and description() shapes them only when asked, so
 * body() still has the full reply after a shortened message was shown.
 */
#include "AI/AIError.h"

#include "Text/Graphemes.h"
#include "Text/ProviderKey.h"

#include <QCoreApplication>
#include <QUrl>

namespace {
constexpr qsizetype kBodyShown = 200;
}

AIError AIError::http(AIProvider provider, int code, const QString &body)
{
    AIError error(Kind::Http, provider);
    error.m_code = code;
    error.m_text = body;
    return error;
}

AIError AIError::transport(AIProvider provider, const WebFailure &failure, const QString &key)
{
    // The limit is in bytes and the shift gives whole MB, rounded down: 8388608 >> 20 shows 8.
    if (failure.kind() == WebFailure::Kind::TooLarge)
        return badReply(
            provider, QCoreApplication::translate("AIError", "it is larger than %1 MB").arg(failure.limit() >> 20));
    AIError error(Kind::Transport, provider);
    QString detail = failure.description();
    // Replacing an empty string would match between all the characters and fill the text with
    // ellipses.
    if (!key.isEmpty()) {
        const QString hidden = QStringLiteral("…");
        detail.replace(key, hidden);
        // The key may also be quoted in its address form: "a+b" appears there as "a%2Bb", which
        // the plain replacement above does not find.
        detail.replace(QString::fromLatin1(QUrl::toPercentEncoding(key)), hidden);
    }
    error.m_text = detail;
    return error;
}

AIError AIError::badReply(AIProvider provider, const QString &detail)
{
    AIError error(Kind::BadReply, provider);
    error.m_text = detail;
    return error;
}

QString AIError::description() const
{
    const QString label = AIProviders::label(m_provider);
    switch (m_kind) {
    case Kind::MissingKey:
        return QCoreApplication::translate("AIError", "Add your %1 API key in Settings.").arg(label);
    case Kind::MissingModel:
        return QCoreApplication::translate("AIError", "Pick a model for %1 in Settings.").arg(label);
    case Kind::Http:
        // One arg() call with three strings fills the places in a single pass, so a "%1" inside
        // the provider's body is shown as it is; chained calls would substitute into it.
        return QCoreApplication::translate("AIError", "%1 failed (%2): %3")
            .arg(label, QString::number(m_code), Graphemes::prefix(m_text, kBodyShown));
    case Kind::NoJSON:
        return QCoreApplication::translate("AIError", "%1 returned no JSON.").arg(label);
    case Kind::MissingBaseURL:
        return QCoreApplication::translate("AIError", "Set the custom provider's base URL in Settings.");
    case Kind::InvalidKey:
        return ProviderKey::invalidMessage(label);
    case Kind::BadAddress:
        return QCoreApplication::translate("AIError",
            "The %1 address made from your settings is not a valid web address. "
            "Check the base URL, model and key in Settings.")
            .arg(label);
    case Kind::Transport:
        return QCoreApplication::translate("AIError", "%1 could not be reached: %2").arg(label, m_text);
    case Kind::BadReply:
        return QCoreApplication::translate("AIError", "%1 sent a reply that could not be read: %2").arg(label, m_text);
    case Kind::NoAnalysis:
        return QCoreApplication::translate("AIError", "%1 returned no summary, takeaways or concepts.").arg(label);
    }
    Q_UNREACHABLE();
}
