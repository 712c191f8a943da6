#pragma once

#include "Platform/WebFailure.h"

#include <QString>
#include <optional>

// Why a feed could not be read. Failures of the exchange itself (no connection, time-out, refused
// certificate, cancellation) travel as `Transport` with the web layer's failure, and read in its words.
class RSSError
{
public:
    enum class Kind { FetchFailed, InvalidXML, NoChannel, Transport, TooLarge, TooSlow, UnusableAddress };

    static RSSError fetchFailed(int httpStatus) { return RSSError(Kind::FetchFailed, httpStatus); }
    static RSSError invalidXML() { return RSSError(Kind::InvalidXML); }
    // An address that reads but is not one the program fetches (ftp:, file:, data:, no host).
    static RSSError unusableAddress() { return RSSError(Kind::UnusableAddress); }
    static RSSError noChannel() { return RSSError(Kind::NoChannel); }
    // The body past the feed size limit or the whole fetch past its time limit (see RSSService) are
    // TooLarge and TooSlow; every other failure is Transport.
    static RSSError transport(const WebFailure &failure);

    Kind kind() const { return m_kind; }
    int httpStatus() const { return m_httpStatus; }
    const std::optional<WebFailure> &webFailure() const { return m_failure; }
    // Callers do not report a cancelled fetch as a failure.
    bool isCancellation() const { return m_failure && m_failure->isCancellation(); }

    // The user-facing message.
    QString description() const;

    friend bool operator==(const RSSError &, const RSSError &) = default;

private:
    explicit RSSError(Kind kind, int httpStatus = 0) : m_kind(kind), m_httpStatus(httpStatus) { }

    Kind m_kind;
    int m_httpStatus = 0;
    std::optional<WebFailure> m_failure;
};
