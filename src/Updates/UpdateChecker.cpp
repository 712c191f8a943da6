/*
 * Fetches the version manifest from the web site and decides whether to offer its version. A check
 * sets the checking flag, sends one request and ends in finish, which compares versions, updates
 * the offer and the failure text, and clears the flag; until then further checks are turned away.
 * The two setters signal only when their value really changes.
 */
#include "Updates/UpdateChecker.h"

#include "Platform/Hosts.h"
#include "Platform/WebAddress.h"
#include "Platform/WebRequest.h"
#include "Updates/SemVer.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>

namespace {

QSettings userDefaults()
{
    // QSettings cannot be copied; returning it works because the temporary is built directly in
    // the caller's place.
    return QSettings(QStringLiteral("Tuvo"), QStringLiteral("Tuvo"));
}

struct Manifest
{
    QString version;
    QString downloadURL;
    std::optional<QString> releaseNotes;
    std::optional<QString> publishedAt;
    std::optional<QString> minimumOS;
};

// The manifest object; none when it is not JSON, lacks version or downloadURL, or holds a non-text value
// under one of its five keys.
std::optional<Manifest> readManifest(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    bool ok = true;
    auto optionalText = [&](const char *key) -> std::optional<QString> {
        const QJsonValue v = o.value(QLatin1StringView(key));
        // Missing and null both count as absent and leave ok alone; only a present value of
        // another type clears it.
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        ok = ok && v.isString();
        return v.toString();
    };
    const QJsonValue version = o.value(QLatin1StringView("version"));
    const QJsonValue download = o.value(QLatin1StringView("downloadURL"));
    if (!version.isString() || !download.isString())
        return std::nullopt;
    Manifest m { version.toString(), download.toString(), optionalText("releaseNotes"), optionalText("publishedAt"),
        optionalText("minimumOS") };
    // Tested after the manifest is built, since ok is final only once the three calls above have
    // run.
    if (!ok)
        return std::nullopt;
    return m;
}

// ISO 8601 internet date-time with fractional seconds; a text without them gives no date.
std::optional<QDateTime> readPublishedAt(const QString &text)
{
    // The shape is checked first because Qt's ISO parser also takes texts without a fraction or an
    // offset. "2024-05-01T12:00:00.250+02:00" passes and becomes 10:00:00.250 UTC, while
    // "2024-05-01T10:00:00Z" gives no date.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d+(Z|[+-]\\d{2}:\\d{2})$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern counts digits only, so a month 13 gets this far and is refused here.
    return when.isValid() ? std::optional<QDateTime>(when.toUTC()) : std::nullopt;
}

} // namespace

UpdateChecker::UpdateChecker(Clock *clock, QString runningVersion, QObject *parent)
    : QObject(parent),
      m_clock(clock),
      m_runningVersion(std::move(runningVersion)),
      m_endpoint(Hosts::current().website.resolved(QUrl(QStringLiteral("/version.json")))),
      m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
}

void UpdateChecker::checkIfDue()
{
    // finish records the time of failed checks too, so after a failure this also waits the full
    // 86,400 seconds, one day.
    if (!m_lastCheckAt || m_lastCheckAt->secsTo(m_clock->now()) >= m_checkInterval)
        checkNow();
}

void UpdateChecker::checkNow()
{
    if (m_checking)
        return;
    // Set before the signal, so a listener that calls checkNow from its handler does not start a
    // second request.
    m_checking = true;
    emit isCheckingChanged();

    QUrl address = m_endpoint;
    QUrlQuery query(address);
    // The time in seconds makes the address differ from that of earlier checks, so a cache that
    // goes by address does not answer with an old manifest.
    query.addQueryItem(QStringLiteral("t"), QString::number(m_clock->now().toSecsSinceEpoch()));
    address.setQuery(query);
    if (!address.isValid())
        address = m_endpoint;
    WebRequest(address).setMaxBytes(kMaxManifestBytes).get(this, [this](const WebReply &reply) { finish(reply); });
}

void UpdateChecker::finish(const WebReply &reply)
{
    // A failed request, an oversized reply or an unreadable manifest leaves any earlier offer as it was.
    const std::optional<Manifest> manifest = reply.failure ? std::nullopt : readManifest(reply.body);
    setFailure(manifest         ? QString()
            : reply.failure ? reply.failure->description()
                            : tr("The update information from the web site could not be read."));
    if (manifest) {
        // A running 1.3.0 is offered 1.4, but not 1.3, since neither of those two is less than the
        // other. A readable manifest without a newer version also withdraws an earlier offer.
        const auto remote = SemVer::parse(manifest->version);
        const auto current = SemVer::parse(m_runningVersion);
        // Compared by its parts, so a skipped "v1.4" also hides "1.4" but not "1.4.0". A stored
        // text that does not parse hides nothing, because remote is known to hold a value by then.
        const QVariant skipped = userDefaults().value(QLatin1StringView(kSkippedVersionKey));
        const QUrl download(manifest->downloadURL, QUrl::StrictMode);
        // The manifest's minimum system is a macOS version, which says nothing about Linux: it is met.
        if (!remote || !current || !(*current < *remote))
            setAvailable(std::nullopt);
        else if (skipped.typeId() == QMetaType::QString && SemVer::parse(skipped.toString()) == remote)
            setAvailable(std::nullopt);
        else if (!WebAddress::isSecureWeb(download))
            setAvailable(std::nullopt); // only an https page is ever opened from a network reply
        else
            setAvailable(AvailableUpdate { manifest->version, download, manifest->releaseNotes.value_or(QString()),
                manifest->publishedAt ? readPublishedAt(*manifest->publishedAt) : std::nullopt });
    }
    // The time and the flag are set before the signals, so listeners see a finished check and may
    // start another.
    m_lastCheckAt = m_clock->now();
    m_checking = false;
    emit isCheckingChanged();
    emit checkFinished();
}

void UpdateChecker::setAvailable(std::optional<AvailableUpdate> update)
{
    if (update == m_available)
        return;
    // Stored before the signal, because listeners read the new offer through the getters.
    m_available = std::move(update);
    emit availableChanged();
}

void UpdateChecker::setFailure(const QString &failure)
{
    if (failure == m_failure)
        return;
    m_failure = failure;
    emit failureChanged();
}

void UpdateChecker::openDownload()
{
    if (m_available)
        m_openUrl(m_available->downloadURL);
}

void UpdateChecker::skipCurrent()
{
    if (!m_available)
        return;
    // The version has to be saved before the offer is cleared, as it is read from that offer.
    userDefaults().setValue(QLatin1StringView(kSkippedVersionKey), m_available->version);
    setAvailable(std::nullopt);
}
