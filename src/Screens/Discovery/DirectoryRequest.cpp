/*
 * Runs a directory call and turns its answer into properties that signal their changes. send()
 * gives the call a context from m_request and a callback that stores results and error before it
 * ends loading. The signals for the answer follow, failed before finished, so their listeners read
 * settled state.
 */
#include "Screens/Discovery/DirectoryRequest.h"

#include "Platform/Logging.h"

DirectoryRequest::DirectoryRequest(QObject *parent) : QObject(parent)
{
}

void DirectoryRequest::send(const Call &call)
{
    setLoading(true);
    call(m_request.start(), [this](const DirectoryResult &result) {
        m_request.end();
        setResults(result.podcasts);
        setError(result.error ? result.error->description() : QString());
        setLoading(false);
        if (result.error) {
            qCInfo(lcDirectory, "a directory request failed: %s", qUtf8Printable(result.error->detail()));
            Q_EMIT failed(m_error);
        }
        Q_EMIT finished();
    });
}

void DirectoryRequest::reset()
{
    m_request.abort();
    setResults({});
    setError({});
    setLoading(false);
}

void DirectoryRequest::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void DirectoryRequest::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void DirectoryRequest::setResults(const QList<ITunesPodcast> &podcasts)
{
    // Only the sizes are compared: 30 shows replaced by 30 others emit no countChanged.
    const int before = count();
    m_results.setValues(podcasts);
    if (count() != before)
        Q_EMIT countChanged();
}
