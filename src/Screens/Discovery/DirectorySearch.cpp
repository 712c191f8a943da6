/*
 * Adds a trimmed term and an answered flag to the base request; the flag is set on finished, which
 * follows failures too.
 */
#include "Screens/Discovery/DirectorySearch.h"

#include "Text/Blanks.h"

DirectorySearch::DirectorySearch(QObject *parent) : DirectoryRequest(parent)
{
    connect(this, &DirectoryRequest::finished, this, [this] { setAnswered(true); });
}

bool DirectorySearch::run(const QString &query)
{
    const QString term = trimmedBlanks(query);
    if (term.isEmpty())
        return false;
    // An earlier answer stays marked as answered while this search runs, since only clear() takes
    // the flag back.
    send([term](QObject *context, ITunesService::Done done) {
        ITunesService::search(term, limit, context, std::move(done));
    });
    return true;
}

void DirectorySearch::clear()
{
    reset();
    setAnswered(false);
}

void DirectorySearch::setAnswered(bool answered)
{
    if (m_answered == answered)
        return;
    m_answered = answered;
    Q_EMIT answeredChanged();
}
