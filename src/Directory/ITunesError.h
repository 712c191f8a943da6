#pragma once

#include <QNetworkReply>
#include <QString>

// Why a directory call failed. Failures of the HTTP client itself travel unchanged as `Transport`.
class ITunesError
{
public:
    enum class Kind { Transport, Decoding, InvalidAddress, TooLarge };

    static ITunesError transport(QNetworkReply::NetworkError code, const QString &message)
    {
        return ITunesError(Kind::Transport, message, code);
    }
    // `detail` says what did not read; it is for logs and tests, not for the user.
    static ITunesError decoding(const QString &detail) { return ITunesError(Kind::Decoding, detail); }
    static ITunesError invalidAddress(const QString &detail) { return ITunesError(Kind::InvalidAddress, detail); }
    // The reply passed ITunesService::kMaxReplyBytes.
    static ITunesError tooLarge() { return ITunesError(Kind::TooLarge, {}); }

    Kind kind() const { return m_kind; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }
    QString detail() const { return m_detail; }
    bool isCancellation() const { return m_networkError == QNetworkReply::OperationCanceledError; }

    // The user-facing message.
    QString description() const;

private:
    ITunesError(Kind kind, QString detail, QNetworkReply::NetworkError code = QNetworkReply::NoError)
        : m_kind(kind), m_networkError(code), m_detail(std::move(detail))
    {
    }

    Kind m_kind;
    QNetworkReply::NetworkError m_networkError;
    QString m_detail;
};
