#pragma once

#include "Directory/ITunesService.h"
#include "Screens/Discovery/PodcastListModel.h"
#include "Platform/LatestRequest.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// A directory request a page runs and shows: whether it is loading, the shows of its last answer and
// the message of its last failure. Only the newest request applies: starting one aborts the one before,
// so an older answer that would arrive last never replaces a newer one, and `loading` ends only with
// the newest. Main thread only.
class DirectoryRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use DirectorySearch or TopChart")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged FINAL)
    Q_PROPERTY(PodcastListModel *results READ results CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)

public:
    bool loading() const { return m_loading; }
    // The message of the last answer when it was a failure, else empty.
    QString error() const { return m_error; }
    PodcastListModel *results() { return &m_results; }
    int count() const { return int(m_results.values().size()); }

Q_SIGNALS:
    void loadingChanged();
    void errorChanged();
    void countChanged();
    // The newest request answered; a failure has emptied the results and comes with its message.
    void finished();
    void failed(const QString &message);

protected:
    explicit DirectoryRequest(QObject *parent = nullptr);

    using Call = std::function<void(QObject *context, ITunesService::Done done)>;
    // Starts `call` as the newest request.
    void send(const Call &call);
    // Aborts the running request and empties the results.
    void reset();

private:
    void setLoading(bool loading);
    void setError(const QString &error);
    void setResults(const QList<ITunesPodcast> &podcasts);

    LatestRequest m_request;
    PodcastListModel m_results;
    bool m_loading = false;
    QString m_error;
};
