#include "ListModels/TranscriptSearchModel.h"

#include "Models/TranscriptLineModel.h"

TranscriptSearchModel::TranscriptSearchModel(QObject *parent)
    : RecordListModel(TranscriptLineModel::staticMetaObject, parent)
{
    setLimit(60);
}

void TranscriptSearchModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT queryChanged();
    refresh();
}

std::optional<Fetch> TranscriptSearchModel::query() const
{
    if (m_text.trimmed().isEmpty())
        return std::nullopt;
    return Fetch {};
}

QList<Record *> TranscriptSearchModel::run(const Fetch &fetch)
{
    const QList<TranscriptLineModel *> lines = context()->searchTranscriptLines(m_text.trimmed(), fetch.limit);
    return QList<Record *>(lines.begin(), lines.end());
}
