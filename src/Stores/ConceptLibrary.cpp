#include "Stores/ConceptLibrary.h"

#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Storage/ModelContext.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace {

// Canonically equivalent spellings name one row.
QString nameKey(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C);
}

} // namespace

namespace ConceptLibrary {

QString inferCluster(const QString &name)
{
    // Tried in this order; the first fragment found anywhere in the lower-cased name decides.
    static const QList<QPair<QRegularExpression, QString>> rules = {
        { QRegularExpression(
              QStringLiteral("sleep|brain|memor|attent|circad|caffein|hippoc|neuro|cortis|hormone|exerc")),
            QStringLiteral("Body") },
        { QRegularExpression(QStringLiteral("percept|conscious|cogniti|mind|predict|halluc|ego|self|distribut")),
            QStringLiteral("Mind") },
        { QRegularExpression(
              QStringLiteral("sound|audio|noise|acoust|produc|production|mix|record|voice memo|layered")),
            QStringLiteral("Craft") },
        { QRegularExpression(QStringLiteral("writ|read|note|essay|web|blog|edit|canon|link|index card|atomic|slow")),
            QStringLiteral("Editorial") },
    };
    // QString::toLower is the full, locale-independent Unicode lower-casing.
    const QString lower = name.toLower();
    for (const auto &[pattern, cluster] : rules)
        if (pattern.match(lower).hasMatch())
            return cluster;
    return QStringLiteral("Other");
}

QString rebuild(ModelContext *ctx)
{
    // Read everything first: the existing rows (for their definitions) and the episodes.
    // A failed read changes nothing: the library and its definitions stay as they are.
    bool conceptsRead = false;
    bool episodesRead = false;
    const QList<Concept *> rows = ctx->fetch<Concept>({}, &conceptsRead);
    const QList<Episode *> episodes = ctx->fetch<Episode>({}, &episodesRead);
    if (!conceptsRead || !episodesRead)
        return {};
    QHash<QString, Concept *> previous;
    for (Concept *row : rows)
        previous.insert(nameKey(row->name()), row);

    // A row of a name still in use is rewritten in place, which keeps its definition and date; this is
    // the same outcome as a fresh row carrying them, without two rows of one name before the save.
    QHash<QString, Concept *> made;
    for (Episode *episode : episodes) {
        for (const QString &name : episode->aiConcepts()) {
            const QString key = nameKey(name);
            if (Concept *row = made.value(key)) {
                row->setCount(row->count() + 1);
                if (!row->episodeIDs().contains(episode->id()))
                    row->setEpisodeIDs(row->episodeIDs() << episode->id());
                continue;
            }
            const QDateTime firstSeen
                = episode->transcribedAt().isValid() ? episode->transcribedAt() : episode->pubDate();
            Concept *row = previous.take(key);
            if (row) {
                row->setName(name);
                row->setCluster(inferCluster(name));
                row->setCount(1);
                row->setEpisodeIDs({ episode->id() });
                row->setFirstSeen(firstSeen);
            } else {
                row = new Concept(name, inferCluster(name), 1, { episode->id() }, firstSeen);
                ctx->insert(row);
            }
            made.insert(key, row);
        }
    }
    // Names no episode lists any more go, with their definitions.
    for (Concept *stale : std::as_const(previous))
        ctx->remove(stale);
    QString error;
    if (ctx->save(&error))
        return {};
    return QCoreApplication::translate("ConceptLibrary", "Couldn't save the concept library: %1").arg(error);
}

} // namespace ConceptLibrary
