/*
 * Turns the chosen tab into a fetch for RecordListModel; a change of tab is announced and then
 * reloads the rows.
 */
#include "Screens/Home/LibraryEpisodesModel.h"

#include "Models/Episode.h"

LibraryEpisodesModel::LibraryEpisodesModel(QObject *parent) : RecordListModel(Episode::staticMetaObject, parent)
{
}

void LibraryEpisodesModel::setTab(Tab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT tabChanged();
    reload();
}

std::optional<Fetch> LibraryEpisodesModel::query() const
{
    const QString newestFirst = QStringLiteral("pubDate DESC, pk ASC");
    switch (m_tab) {
    // Leaves the switch for the nullopt below: this tab has no fetch at all, whereas the empty
    // filter of Episodes takes in every episode.
    case Shows:
        break;
    case Episodes:
        return Fetch { {}, {}, newestFirst };
    case Downloaded:
        return Fetch { QStringLiteral("downloaded = 1"), {}, newestFirst };
    case Transcripts:
        return Fetch { QStringLiteral("transcribed = 1"), {}, newestFirst };
    }
    return std::nullopt;
}

QList<RecordListModel::Reads> LibraryEpisodesModel::reads() const
{
    return { { &Episode::staticMetaObject, { "pubDate", "downloaded", "transcribed" } } };
}
