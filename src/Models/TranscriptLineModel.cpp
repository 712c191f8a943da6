#include "Models/TranscriptLineModel.h"

#include "Models/Episode.h"
#include "Storage/Schema.h"

namespace {
const Schema::RecordType table { TranscriptLineModel::staticMetaObject, 3,
    { QStringLiteral("CREATE INDEX IF NOT EXISTS \"TranscriptLineModel_t\" ON \"TranscriptLineModel\"(\"t\")") } };
}

TranscriptLineModel::TranscriptLineModel(QObject *parent) : Record(parent)
{
}

TranscriptLineModel::TranscriptLineModel(double t, const QString &text, const QString &speaker, qint64 lineIndex)
    : TranscriptLineModel()
{
    m_t = t;
    m_text = text;
    m_speaker = speaker;
    m_lineIndex = lineIndex;
}

TranscriptLineModel::TranscriptLineModel(const TimedLine &line)
    : TranscriptLineModel(line.t, line.text, line.speaker, line.id)
{
}

Episode *TranscriptLineModel::episode() const
{
    return static_cast<Episode *>(linkTarget("episode"));
}

void TranscriptLineModel::setEpisode(Episode *episode)
{
    setLinkTarget("episode", episode);
}
