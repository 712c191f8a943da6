#pragma once

#include "Platform/WebFailure.h"

#include <QString>
#include <optional>

// Why a directory call failed. Failures of the exchange itself travel as `Transport` with the web
// layer's failure, and read in its words; a reply past ITunesService::kMaxReplyBytes is TooLarge.
class ITunesError
{
public:
    enum class Kind { Transport, Decoding, InvalidAddress, TooLarge };

    static ITunesError transport(const WebFailure &failure)
    {
        ITunesError error(failure.kind() == WebFailure::Kind::TooLarge ? Kind::TooLarge : Kind::Transport, {});
        error.m_failure = failure;
        return error;
    }
    // `detail` says what did not read; it is for logs and tests, not for the user.
    static ITunesError decoding(const QString &detail) { return ITunesError(Kind::Decoding, detail); }
    static ITunesError invalidAddress(const QString &detail) { return ITunesError(Kind::InvalidAddress, detail); }

    Kind kind() const { return m_kind; }
    const std::optional<WebFailure> &webFailure() const { return m_failure; }
    QString detail() const { return m_detail; }
    bool isCancellation() const { return m_failure && m_failure->isCancellation(); }

    // The user-facing message.
    QString description() const;

private:
    ITunesError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) { }

    Kind m_kind;
    std::optional<WebFailure> m_failure;
    QString m_detail;
};
