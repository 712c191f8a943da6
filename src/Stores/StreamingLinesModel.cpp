#include "Stores/StreamingLinesModel.h"

#include "Stores/TranscribeStore.h"

StreamingLinesModel::StreamingLinesModel(QObject *parent) : QAbstractListModel(parent)
{
}

qsizetype StreamingLinesModel::contiguousPrefix(const QList<TimedLine> &lines, double maxGap)
{
    if (lines.isEmpty() || lines.first().t > kMaxFirstStart)
        return 0;
    qsizetype n = 1;
    while (n < lines.size() && lines[n].t - lines[n - 1].t <= maxGap)
        ++n;
    return n;
}

void StreamingLinesModel::setTranscribes(TranscribeStore *transcribes)
{
    if (m_transcribes == transcribes)
        return;
    disconnect(m_connection);
    m_transcribes = transcribes;
    if (transcribes)
        m_connection = connect(transcribes, &TranscribeStore::jobsChanged, this, &StreamingLinesModel::follow);
    follow(m_episodeId);
    Q_EMIT transcribesChanged();
}

void StreamingLinesModel::setEpisodeId(const QString &episodeId)
{
    if (m_episodeId == episodeId)
        return;
    m_episodeId = episodeId;
    follow(episodeId);
    Q_EMIT episodeIdChanged();
}

void StreamingLinesModel::follow(const QString &episodeId)
{
    if (episodeId != m_episodeId)
        return;
    const TranscribeJob *job = nullptr;
    if (m_transcribes) {
        const auto found = m_transcribes->jobs().constFind(m_episodeId);
        if (found != m_transcribes->jobs().constEnd())
            job = &*found;
    }
    const QList<TimedLine> next = job ? job->streamingLines : QList<TimedLine>();
    const bool running = job && job->running();
    const qsizetype shown = contiguousPrefix(next, kMaxGap);
    if (next == m_all && running == m_running)
        return;

    // The rows both runs share stay; the rest is replaced (usually only new rows arrive at the end).
    qsizetype same = 0;
    while (same < std::min(m_shown, shown) && m_all[same] == next[same])
        ++same;
    if (same < m_shown) {
        beginRemoveRows({}, int(same), int(m_shown - 1));
        m_all = next;
        m_shown = same;
        endRemoveRows();
    }
    m_all = next;
    if (same < shown) {
        beginInsertRows({}, int(same), int(shown - 1));
        m_shown = shown;
        endInsertRows();
    }
    m_running = running;
    Q_EMIT linesChanged();
}

int StreamingLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown);
}

QVariant StreamingLinesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TimedLine &line = m_all[index.row()];
    switch (role) {
    case LineIdRole:
        return line.id;
    case TRole:
        return line.t;
    case TextRole:
        return line.text;
    case SpeakerRole:
        return line.speaker;
    default:
        return {};
    }
}

QHash<int, QByteArray> StreamingLinesModel::roleNames() const
{
    return { { LineIdRole, "lineId" }, { TRole, "t" }, { TextRole, "text" }, { SpeakerRole, "speaker" } };
}
