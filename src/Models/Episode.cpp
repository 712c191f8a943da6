/*
 * Defines the episode record, its indexes and its links to show, lines and highlights. Each line
 * change drops the cached sort at once and queues one notification; the next reader sorts again.
 */
#include "Models/Episode.h"

#include "Models/Highlight.h"
#include "Models/Show.h"
#include "Models/TranscriptLineModel.h"
#include "Storage/Schema.h"

#include <algorithm>

namespace {
// The second index's condition is the range isInProgress tests; change both together.
const Schema::RecordType table { Episode::staticMetaObject, 2,
    { QStringLiteral("CREATE INDEX IF NOT EXISTS \"Episode_pubDate\" ON \"Episode\"(\"show\", \"pubDate\")"),
        // The episodes begun and not finished (Listen Now's first row) are a handful among thousands: their
        // query reads this index instead of every episode, at start and after every position saved.
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Episode_inProgress\" ON \"Episode\"(\"pubDate\") "
                       "WHERE played > 0 AND played < 1") } };
}

Episode::Episode(QObject *parent) : Record(parent)
{
    // The filling constructor delegates here, so it gets this connection too.
    connect(this, &Episode::transcriptLinesChanged, this, &Episode::linesChanged);
}

void Episode::linesChanged()
{
    // Must precede the early return, or later changes in a batch would leave a stale sort.
    m_sortedLines.reset();
    if (m_sortedLinesPending)
        return;
    m_sortedLinesPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change made by a receiver queues another one.
            m_sortedLinesPending = false;
            Q_EMIT sortedTranscriptLinesChanged();
        },
        Qt::QueuedConnection);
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
    // Unchecked cast: the link must hold a Show; null stays null.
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
    // An empty transcript is cached too. Lines A, B, C starting at 5, 2, 5 come out B, A, C.
    if (!m_sortedLines) {
        QList<TranscriptLineModel *> lines = transcriptLines();
        std::stable_sort(lines.begin(), lines.end(),
            [](const TranscriptLineModel *a, const TranscriptLineModel *b) { return a->t() < b->t(); });
        m_sortedLines = lines;
    }
    return *m_sortedLines;
}

QList<TimedLine> Episode::timedTranscript() const
{
    QList<TimedLine> lines;
    for (const TranscriptLineModel *line : sortedTranscriptLines())
        lines.append(line->timedLine());
    return lines;
}
