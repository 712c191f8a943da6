#include "Feeds/RSSService.h"

#include "Feeds/FeedReader.h"
#include "Platform/HttpReply.h"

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
    const QString &feedUrl, QObject *context, std::function<void(const FeedResult &)> done, const Clock &clock)
{
    const QUrl url = feedAddress(feedUrl);
    if (!url.isValid()) {
        HttpReply::answerLater(context, std::move(done), FeedResult { std::nullopt, RSSError::invalidXML() });
        return;
    }
    const QPointer<QObject> guard(context);
    HttpReply::get(feedRequest(url), context, [guard, done, &clock](QNetworkReply *reply) {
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
        QtConcurrent::run([body = reply->readAll(), &clock] {
            return RSSService::parse(body, clock);
        }).then(guard.data(), [guard, done](const std::optional<ParsedFeed> &feed) {
            if (!guard)
                return;
            done(feed ? FeedResult { feed, std::nullopt } : FeedResult { std::nullopt, RSSError::noChannel() });
        });
    });
}
