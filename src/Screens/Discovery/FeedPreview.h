#pragma once

#include "Screens/Discovery/ParsedEpisodeListModel.h"
#include "Feeds/ParsedShow.h"
#include "Platform/LatestRequest.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A show's feed read before subscribing, for the show preview: the channel, how many items it has and
// the first of them. Nothing is stored. A new load clears the error and keeps the feed shown until its
// answer replaces it; only the newest load applies, and destroying the preview aborts it. Main thread
// only.
class FeedPreview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY feedChanged FINAL)
    Q_PROPERTY(ParsedShow show READ show NOTIFY feedChanged FINAL)
    Q_PROPERTY(int episodeCount READ episodeCount NOTIFY feedChanged FINAL)
    // The first `listed` items.
    Q_PROPERTY(ParsedEpisodeListModel *episodes READ episodes CONSTANT FINAL)

public:
    static constexpr int listed = 20;

    explicit FeedPreview(QObject *parent = nullptr);

    // True from construction until the first load has answered.
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    bool loaded() const { return m_loaded; }
    ParsedShow show() const { return m_show; }
    int episodeCount() const { return m_episodeCount; }
    ParsedEpisodeListModel *episodes() { return &m_episodes; }

    // Fetches and reads the feed at `feedUrl`, used exactly as given. An empty address fails at once
    // with "This show has no RSS feed URL.", without a request.
    Q_INVOKABLE void load(const QString &feedUrl);

Q_SIGNALS:
    void loadingChanged();
    void errorChanged();
    void feedChanged();

private:
    void setLoading(bool loading);
    void setError(const QString &error);

    LatestRequest m_request;
    bool m_loading = true;
    QString m_error;
    bool m_loaded = false;
    ParsedShow m_show;
    int m_episodeCount = 0;
    ParsedEpisodeListModel m_episodes;
};
