#pragma once

#include "Platform/WebFailure.h"

#include <QString>
#include <optional>

// Why a feed could not be read. Failures of the exchange itself (no connection, time-out, refused
// certificate, cancellation) travel as `Transport` with the web layer's failure, and read in its words.
class RSSError
{
public:
    enum class Kind {
        FetchFailed,
        InvalidXML,
        NoChannel,
        Transport,
        TooLarge,
        TooSlow,
        UnusableAddress,
        Empty,
        WebPage,
        NotXml,
        EntityExpansion,
    };

    static RSSError fetchFailed(int httpStatus) { return RSSError(Kind::FetchFailed, httpStatus); }
    static RSSError invalidXML() { return RSSError(Kind::InvalidXML); }
    // An address that reads but is not one the program fetches (ftp:, file:, data:, no host).
    static RSSError unusableAddress() { return RSSError(Kind::UnusableAddress); }
    // Well-formed XML without a complete RSS channel (an Atom feed, another XML document).
    static RSSError noChannel() { return RSSError(Kind::NoChannel); }
    // A body that is no XML document, told apart so that the message says what the address gave: nothing
    // but blanks, a web page, or text that is not well-formed (at `line`, 0 when unknown). Entities that
    // would expand past the reader's limit are refused as such.
    static RSSError empty() { return RSSError(Kind::Empty); }
    static RSSError webPage() { return RSSError(Kind::WebPage); }
    static RSSError notXml(int line) { return RSSError(Kind::NotXml, 0, line); }
    static RSSError entityExpansion() { return RSSError(Kind::EntityExpansion); }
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
    explicit RSSError(Kind kind, int httpStatus = 0, int line = 0)
        : m_kind(kind), m_httpStatus(httpStatus), m_line(line)
    {
    }

    Kind m_kind;
    int m_httpStatus = 0;
    int m_line = 0;
    std::optional<WebFailure> m_failure;
};
