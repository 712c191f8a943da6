#include "Feeds/RSSService.h"

#include "Feeds/FeedReader.h"
#include "Platform/AnswerLater.h"
#include "Platform/WebAddress.h"

#include <QPointer>
#include <QtConcurrent>

WebRequest RSSService::feedRequest(const QUrl &url, Clock &clock)
{
    return WebRequest(url)
        .setHeader("Accept", "application/rss+xml, application/xml, text/xml, */*")
        .setMaxBytes(kMaxBodyBytes)
        .setDeadline(kMaxFetchMs, &clock);
}

FeedResult RSSService::parse(const QByteArray &document, const Clock &clock)
{
    return FeedReader::read(document, clock);
}

void RSSService::fetchAndParse(
    const QString &feedUrl, QObject *context, std::function<void(const FeedResult &)> done, Clock &clock)
{
    const QUrl url = WebAddress::fromText(feedUrl);
    if (!url.isValid()) {
        // An address of another kind (ftp:, file:, data:) says so; only text that names none is unreadable.
        const RSSError why = QUrl(feedUrl).scheme().isEmpty() ? RSSError::invalidXML() : RSSError::unusableAddress();
        answerLater(context, std::move(done), FeedResult { std::nullopt, why });
        return;
    }
    const QPointer<QObject> guard(context);
    feedRequest(url, clock).get(context, [guard, done, &clock](const WebReply &reply) {
        const auto kind = reply.failure ? reply.failure->kind() : WebFailure::Kind::Other;
        // A status refuses the body before a failure that cut it, unless it was cut for a limit.
        if (reply.status != 0 && !reply.statusOk() && kind != WebFailure::Kind::TooLarge
            && kind != WebFailure::Kind::TooSlow) {
            done(FeedResult { std::nullopt, RSSError::fetchFailed(reply.status) });
            return;
        }
        if (reply.failure) {
            done(FeedResult { std::nullopt, RSSError::transport(*reply.failure) });
            return;
        }
        // Parsing a feed of tens of megabytes takes long enough to be felt, so it leaves the main thread.
        QtConcurrent::run([body = reply.body, &clock] {
            return RSSService::parse(body, clock);
        }).then(guard.data(), [guard, done](const FeedResult &result) {
            if (guard)
                done(result);
        });
    });
}
