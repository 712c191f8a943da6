#include "Feeds/RSSService.h"

#include "Feeds/FeedReader.h"
#include "Platform/HttpReply.h"
#include "Platform/ReplyBody.h"

#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent>

namespace {
constexpr int kTimeoutMs = 60'000;

} // namespace

QNetworkRequest RSSService::feedRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setRawHeader("Accept", "application/rss+xml, application/xml, text/xml, */*");
    request.setRawHeader("User-Agent", "Tuvo/0.1 (macOS)");
    // Qt's own check on compressed bodies refuses with a message that gives no reason; the size limit,
    // which counts unpacked bytes, refuses the same bodies and says why.
    request.setDecompressedSafetyCheckThreshold(-1);
    return request;
}

QUrl RSSService::feedAddress(const QString &feedUrl)
{
    const QUrl url(feedUrl, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return {};
    return url;
}

std::optional<ParsedFeed> RSSService::parse(const QByteArray &document, const Clock &clock)
{
    return FeedReader::read(document, clock);
}

void RSSService::fetchAndParse(
    const QString &feedUrl, QObject *context, std::function<void(const FeedResult &)> done, Clock &clock)
{
    const QUrl url = feedAddress(feedUrl);
    if (!url.isValid()) {
        // An address of another kind (ftp:, file:, data:) says so; only text that names none is unreadable.
        const RSSError why = QUrl(feedUrl).scheme().isEmpty() ? RSSError::invalidXML() : RSSError::unusableAddress();
        HttpReply::answerLater(context, std::move(done), FeedResult { std::nullopt, why });
        return;
    }
    const QPointer<QObject> guard(context);
    auto overrun = std::make_shared<bool>(false);
    const auto finished = [guard, done, overrun, &clock](QNetworkReply *reply, ReplyBody *body) {
        if (body->tooLarge()) {
            done(FeedResult { std::nullopt, RSSError::tooLarge() });
            return;
        }
        if (*overrun) {
            done(FeedResult { std::nullopt, RSSError::tooSlow() });
            return;
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
            done(FeedResult { std::nullopt, RSSError::fetchFailed(status.toInt()) });
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            done(FeedResult { std::nullopt, RSSError::transport(reply->error(), reply->errorString()) });
            return;
        }
        // Parsing a feed of tens of megabytes takes long enough to be felt, so it leaves the main thread.
        QtConcurrent::run([body = body->take(), &clock] {
            return RSSService::parse(body, clock);
        }).then(guard.data(), [guard, done](const std::optional<ParsedFeed> &feed) {
            if (!guard)
                return;
            done(feed ? FeedResult { feed, std::nullopt } : FeedResult { std::nullopt, RSSError::noChannel() });
        });
    };
    QNetworkReply *running = HttpReply::get(feedRequest(url), kMaxBodyBytes, context, finished);
    clock.schedule(kMaxFetchMs, running, [running, overrun] {
        if (!running->isRunning())
            return;
        *overrun = true;
        running->abort();
    });
}
