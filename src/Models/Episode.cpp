#include "Models/Episode.h"

#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"

#include <algorithm>

Episode::Episode(QObject *parent) : Record(parent)
{
}

Episode::Episode(const QString &id, const QString &guid, const QString &title, const QDateTime &pubDate,
    double duration, const QString &audioUrl, const QString &episodeDescription, const QString &audioType,
    const QVariant &audioSize)
    : Episode()
{
    m_id = id;
    m_guid = guid;
    m_title = title;
    m_pubDate = pubDate;
    m_duration = duration;
    m_audioUrl = audioUrl;
    m_episodeDescription = episodeDescription;
    m_audioType = audioType;
    m_audioSize = audioSize;
}

Show *Episode::show() const
{
    return static_cast<Show *>(linkTarget("show"));
}

void Episode::setShow(Show *show)
{
    setLinkTarget("show", show);
}

QList<TranscriptLineModel *> Episode::transcriptLines() const
{
    return recordsAs<TranscriptLineModel>(children("transcriptLines"));
}

QList<Highlight *> Episode::highlights() const
{
    return recordsAs<Highlight>(children("highlights"));
}

QList<TranscriptLineModel *> Episode::sortedTranscriptLines() const
{
    QList<TranscriptLineModel *> lines = transcriptLines();
    std::stable_sort(lines.begin(), lines.end(),
        [](const TranscriptLineModel *a, const TranscriptLineModel *b) { return a->t() < b->t(); });
    return lines;
}
