#pragma once

#include "Platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

struct WebReply;

// Finds out whether a newer Tuvo is published: fetches the manifest from the web site, compares it with
// the running version and the version the user chose to skip (user defaults,
// "tuvo.update.skippedVersion"), and offers it. Never downloads anything itself: the offer opens its
// https download address in the browser. Lives on the main thread.
class UpdateChecker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One update checker is made at start-up.")
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY availableChanged FINAL)
    Q_PROPERTY(QString version READ version NOTIFY availableChanged FINAL)
    Q_PROPERTY(QString releaseNotes READ releaseNotes NOTIFY availableChanged FINAL)
    Q_PROPERTY(QUrl downloadUrl READ downloadUrl NOTIFY availableChanged FINAL)
    Q_PROPERTY(QDateTime publishedAt READ publishedAt NOTIFY availableChanged FINAL)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged FINAL)
    // Why the last check that finished found nothing out, or empty when it answered (whether or not with
    // an offer). A failed check leaves an earlier offer as it was.
    Q_PROPERTY(QString failure READ failure NOTIFY failureChanged FINAL)
    Q_PROPERTY(QString runningVersion READ runningVersion CONSTANT FINAL)

public:
    struct AvailableUpdate
    {
        QString version; // as the manifest writes it
        QUrl downloadURL;
        QString releaseNotes;
        std::optional<QDateTime> publishedAt;

        friend bool operator==(const AvailableUpdate &, const AvailableUpdate &) = default;
    };

    static constexpr const char *kSkippedVersionKey = "tuvo.update.skippedVersion";
    // A manifest is a few hundred bytes; a larger reply is a failed check.
    static constexpr qint64 kMaxManifestBytes = 1024 * 1024;

    explicit UpdateChecker(Clock *clock = Clock::system(), QString runningVersion = QStringLiteral(TUVO_VERSION),
        QObject *parent = nullptr);

    const std::optional<AvailableUpdate> &available() const { return m_available; }
    std::optional<QDateTime> lastCheckAt() const { return m_lastCheckAt; }
    bool isChecking() const { return m_checking; }
    QString failure() const { return m_failure; }
    QString runningVersion() const { return m_runningVersion; }

    // The manifest: "/version.json" on the web site.
    QUrl endpoint() const { return m_endpoint; }
    double checkInterval() const { return m_checkInterval; }

    // Checks when no check has finished yet or checkInterval seconds have passed since the last one.
    Q_INVOKABLE void checkIfDue();
    // One check, unless one is running.
    Q_INVOKABLE void checkNow();
    Q_INVOKABLE void openDownload();
    Q_INVOKABLE void skipCurrent();

    // Where openDownload() sends the address; the browser by default.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }

    bool hasUpdate() const { return m_available.has_value(); }
    QString version() const { return m_available ? m_available->version : QString(); }
    QString releaseNotes() const { return m_available ? m_available->releaseNotes : QString(); }
    QUrl downloadUrl() const { return m_available ? m_available->downloadURL : QUrl(); }
    QDateTime publishedAt() const { return m_available ? m_available->publishedAt.value_or(QDateTime()) : QDateTime(); }

signals:
    void availableChanged();
    void isCheckingChanged();
    void failureChanged();
    // After every check that ran, whatever its outcome.
    void checkFinished();

private:
    void finish(const WebReply &reply);
    void setAvailable(std::optional<AvailableUpdate> update);
    void setFailure(const QString &failure);

    Clock *m_clock;
    QString m_runningVersion;
    QUrl m_endpoint;
    double m_checkInterval = 86'400;
    std::optional<AvailableUpdate> m_available;
    std::optional<QDateTime> m_lastCheckAt;
    bool m_checking = false;
    QString m_failure;
    std::function<void(const QUrl &)> m_openUrl;
};
