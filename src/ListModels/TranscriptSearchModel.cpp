#include "ListModels/TranscriptSearchModel.h"

#include "Models/TranscriptLineModel.h"
#include "Storage/TextFold.h"

namespace {
// The index holds case- and accent-folded text (tuvo_fold, registered on every connection) in trigrams, so
// any substring of three or more characters is found without scanning the lines.
const Schema::Statements searchIndex { {
    QStringLiteral("CREATE VIRTUAL TABLE TranscriptLineSearch USING fts5(folded, content='', tokenize='trigram')"),
    QStringLiteral("CREATE TRIGGER TranscriptLineSearch_insert AFTER INSERT ON \"TranscriptLineModel\" BEGIN "
                   "INSERT INTO TranscriptLineSearch(rowid, folded) VALUES (new.pk, tuvo_fold(new.\"text\")); END"),
    QStringLiteral("CREATE TRIGGER TranscriptLineSearch_delete AFTER DELETE ON \"TranscriptLineModel\" BEGIN "
                   "INSERT INTO TranscriptLineSearch(TranscriptLineSearch, rowid, folded) "
                   "VALUES ('delete', old.pk, tuvo_fold(old.\"text\")); END"),
    QStringLiteral(
        "CREATE TRIGGER TranscriptLineSearch_update AFTER UPDATE OF \"text\" ON \"TranscriptLineModel\" BEGIN "
        "INSERT INTO TranscriptLineSearch(TranscriptLineSearch, rowid, folded) "
        "VALUES ('delete', old.pk, tuvo_fold(old.\"text\")); "
        "INSERT INTO TranscriptLineSearch(rowid, folded) VALUES (new.pk, tuvo_fold(new.\"text\")); END"),
} };

// The filter that finds `folded` in the lines' text, or none for an empty text.
std::optional<Fetch> matching(const QString &folded, int limit)
{
    if (folded.isEmpty())
        return std::nullopt;
    Fetch fetch { {}, {}, QStringLiteral("t ASC"), limit };
    if (folded.toUcs4().size() >= 3) {
        // A trigram phrase query: the whole folded text as one quoted string, quotes doubled.
        fetch.where = QStringLiteral("pk IN (SELECT rowid FROM TranscriptLineSearch WHERE folded MATCH ?)");
        fetch.args = { QString(u'"' + QString(folded).replace(u'"', QStringLiteral("\"\"")) + u'"') };
    } else {
        fetch.where = QStringLiteral("instr(tuvo_fold(text), ?) > 0");
        fetch.args = { folded };
    }
    return fetch;
}
} // namespace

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
    reload();
}

QList<TranscriptLineModel *> TranscriptSearchModel::search(ModelContext *context, const QString &text, int limit)
{
    const std::optional<Fetch> fetch = matching(TextFold::fold(text), limit);
    if (!context || !fetch || limit <= 0)
        return {};
    return context->fetch<TranscriptLineModel>(*fetch);
}

std::optional<Fetch> TranscriptSearchModel::query() const
{
    return matching(TextFold::fold(m_text.trimmed()), limit());
}

QList<RecordListModel::Reads> TranscriptSearchModel::reads() const
{
    return { { &TranscriptLineModel::staticMetaObject, { "text", "t" } } };
}
