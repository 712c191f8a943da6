/*
 * Defines the highlight record and its schema entry, and passes its episode link to Record under
 * the name "episode".
 */
#include "Models/Highlight.h"

#include "Models/Episode.h"
#include "Storage/Schema.h"

namespace {
const Schema::RecordType table { Highlight::staticMetaObject, 4 };
}

Highlight::Highlight(QObject *parent) : Record(parent)
{
}

Highlight::Highlight(
    const QString &id, double at, const QString &quote, const QString &note, const QDateTime &createdAt)
    : Highlight()
{
    m_id = id;
    m_at = at;
    m_quote = quote;
    m_note = note;
    m_createdAt = createdAt;
}

Episode *Highlight::episode() const
{
    // The cast is unchecked, so the link must hold an Episode; null stays null.
    return static_cast<Episode *>(linkTarget("episode"));
}

void Highlight::setEpisode(Episode *episode)
{
    setLinkTarget("episode", episode);
}
