#pragma once

#include <QNetworkReply>
#include <QString>

// Why a feed could not be read. Failures of the HTTP client itself (no connection, time-out, refused
// certificate, cancellation) travel as `Transport` with the client's own code and message unchanged.
class RSSError
{
public:
    enum class Kind { FetchFailed, InvalidXML, NoChannel, Transport, TooLarge, TooSlow, UnusableAddress };

    static RSSError fetchFailed(int httpStatus) { return RSSError(Kind::FetchFailed, httpStatus); }
    static RSSError invalidXML() { return RSSError(Kind::InvalidXML); }
    // An address that reads but is not one the program fetches (ftp:, file:, data:, no host).
    static RSSError unusableAddress() { return RSSError(Kind::UnusableAddress); }
    static RSSError noChannel() { return RSSError(Kind::NoChannel); }
    static RSSError transport(QNetworkReply::NetworkError code, const QString &message);
    // The body passed the feed size limit, or the whole fetch its time limit (see RSSService).
    static RSSError tooLarge() { return RSSError(Kind::TooLarge); }
    static RSSError tooSlow() { return RSSError(Kind::TooSlow); }

    Kind kind() const { return m_kind; }
    int httpStatus() const { return m_httpStatus; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    // Callers do not report a cancelled fetch as a failure.
    bool isCancellation() const { return m_networkError == QNetworkReply::OperationCanceledError; }

    // The user-facing message.
    QString description() const;

    friend bool operator==(const RSSError &, const RSSError &) = default;

private:
    explicit RSSError(Kind kind, int httpStatus = 0) : m_kind(kind), m_httpStatus(httpStatus) { }

    Kind m_kind;
    int m_httpStatus = 0;
    QNetworkReply::NetworkError m_networkError = QNetworkReply::NoError;
    QString m_message;
};
