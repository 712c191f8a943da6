/*
 * Fetches a feed and publishes its show, item count and first episodes, ending loading last on
 * success and failure alike.
 */
#include "Screens/Discovery/FeedPreview.h"

#include "Feeds/RSSService.h"

FeedPreview::FeedPreview(QObject *parent) : QObject(parent)
{
}

void FeedPreview::load(const QString &feedUrl)
{
    setLoading(true);
    setError({});
    if (feedUrl.isEmpty()) {
        // No start() follows on this path to replace an earlier fetch, whose late answer could
        // bring in another show's feed.
        m_request.abort();
        setError(tr("This show has no RSS feed URL."));
        setLoading(false);
        return;
    }
    RSSService::fetchAndParse(feedUrl, m_request.start(), [this](const FeedResult &result) {
        m_request.end();
        if (result.feed) {
            m_loaded = true;
            m_show = result.feed->show;
            // Counts the whole feed, while the list below is cut: 50 items give 50 here and 20
            // rows.
            m_episodeCount = int(result.feed->episodes.size());
            m_episodes.setValues(result.feed->episodes.first(qMin(result.feed->episodes.size(), qsizetype(listed))));
            Q_EMIT feedChanged();
        } else {
            setError(result.error->description());
        }
        setLoading(false);
    });
}

void FeedPreview::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void FeedPreview::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}
