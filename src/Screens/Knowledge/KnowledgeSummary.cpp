/*
 * Gathers the knowledge page's figures into members that the properties return as they are.
 * refresh() computes them all from the concept list and from the store behind it, and the watch
 * calls it for changes to concepts, episodes or highlights. The getters compute nothing, so they
 * show the state of the last refresh().
 */
#include "Screens/Knowledge/KnowledgeSummary.h"

#include "ListModels/RecordsWatch.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Models/Highlight.h"
#include "Screens/Knowledge/ConceptClusters.h"
#include "Screens/Knowledge/Insights.h"

// Highlights list no fields because only their number is used. Concepts are source 0, the index
// setConcepts() passes to setList().
KnowledgeSummary::KnowledgeSummary(QObject *parent)
    : QObject(parent),
      m_watch(new RecordsWatch(
          { { &Concept::staticMetaObject, { "name", "cluster", "count", "episodeIDs" } },
              { &Episode::staticMetaObject, { "transcribed" } }, { &Highlight::staticMetaObject, {} } },
          [this] { refresh(); }, this))
{
}

KnowledgeSummary::~KnowledgeSummary() = default;

void KnowledgeSummary::setConcepts(RecordListModel *concepts)
{
    if (m_concepts == concepts)
        return;
    m_concepts = concepts;
    m_watch->setList(0, concepts);
    Q_EMIT conceptsChanged();
}

void KnowledgeSummary::setLanguage(const QString &language)
{
    if (m_language == language)
        return;
    m_language = language;
    Q_EMIT languageChanged();
    // A language change touches no record, so the watch has to be prompted for the sentences to be
    // written again.
    m_watch->poke();
}

void KnowledgeSummary::refresh()
{
    const QList<Concept *> concepts = recordsOf<Concept>(m_concepts);
    QStringList clusters;
    for (const Concept *idea : concepts)
        clusters.append(idea->cluster());
    m_visibleClusters = ConceptClusters::present(clusters);

    m_insights.clear();
    for (const Insight &insight : Insights::generate(concepts, AppLanguage::fromSetting(m_language)))
        m_insights.append(
            QVariantMap { { QStringLiteral("id"), insight.id() }, { QStringLiteral("tagLabel"), insight.tagLabel },
                { QStringLiteral("text"), insight.text }, { QStringLiteral("concept"), insight.conceptName } });

    // Both counts query the store behind the list, not the list's rows; without a list or a
    // context they are 0.
    ModelContext *context = m_concepts ? m_concepts->context() : nullptr;
    m_transcribedCount = context ? context->count<Episode>({ QStringLiteral("transcribed = ?"), { true } }) : 0;
    m_highlightCount = context ? context->count<Highlight>() : 0;
    // Emitted once, after every member is set, so that bindings do not mix old and new values.
    Q_EMIT changed();
}
