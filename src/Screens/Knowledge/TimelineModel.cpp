/*
 * Keeps the timeline's rows, filtered to the shown lanes, beside three things derived from them:
 * sideways offsets, key order and the axis dates. A change of concepts, episodes or lanes goes
 * through the shared watch, whose callback is refresh(), and that rebuilds everything from the
 * records. A new plot width takes a shorter path and recomputes only the offsets. Offsets and key
 * order refer to dots by row number, so they are always derived from the list that is already
 * filtered.
 */
#include "Screens/Knowledge/TimelineModel.h"

#include "ListModels/RecordsWatch.h"
#include "Models/Concept.h"
#include "Models/Episode.h"
#include "Screens/Knowledge/ConceptClusters.h"
#include "Storage/RecordListModel.h"

#include <QColor>

TimelineModel::TimelineModel(QObject *parent)
    : QAbstractListModel(parent),
      m_watch(new RecordsWatch(
          { { &Concept::staticMetaObject, { "name", "cluster", "count" } },
              { &Episode::staticMetaObject, { "aiConcepts", "pubDate" } } },
          [this] { refresh(); }, this))
{
    // With no episodes both ends are the current time, so the axis has valid dates before the
    // first refresh.
    m_span = Timeline::span({}, QDateTime::currentDateTime());
}

TimelineModel::~TimelineModel() = default;

void TimelineModel::setConcepts(RecordListModel *concepts)
{
    if (m_concepts == concepts)
        return;
    m_concepts = concepts;
    // List 0 is the Concept entry given to the watch in the constructor and list 1 the Episode
    // entry; the numbers must follow that order.
    m_watch->setList(0, concepts);
    Q_EMIT conceptsChanged();
}

void TimelineModel::setEpisodes(RecordListModel *episodes)
{
    if (m_episodes == episodes)
        return;
    m_episodes = episodes;
    m_watch->setList(1, episodes);
    Q_EMIT episodesChanged();
}

void TimelineModel::setClusters(const QStringList &clusters)
{
    if (m_clusters == clusters)
        return;
    m_clusters = clusters;
    Q_EMIT clustersChanged();
    // Lanes decide which dots become rows, so the rows have to be rebuilt, not just repainted.
    m_watch->poke();
}

void TimelineModel::setPlotWidth(double width)
{
    if (m_plotWidth == width)
        return;
    m_plotWidth = width;
    Q_EMIT plotWidthChanged();
    // Width moves dots without adding or removing them, so views keep their delegates and are told
    // of OffsetRole alone.
    if (QList<double> offsets = Timeline::offsets(m_dots, m_plotWidth); offsets != m_offsets) {
        m_offsets = std::move(offsets);
        if (!m_dots.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_dots.size()) - 1), { OffsetRole });
    }
}

int TimelineModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_dots.size());
}

QVariant TimelineModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TimelineDot &dot = m_dots.at(index.row());
    switch (role) {
    case ConceptRole:
        return dot.name;
    case ClusterRole:
        return dot.cluster;
    case LaneRole:
        // Gives -1 for a dot whose cluster has left the list, as when a view reads during
        // clustersChanged, before the rows are rebuilt.
        return int(m_clusters.indexOf(dot.cluster));
    case FractionRole:
        return dot.fraction;
    case DiameterRole:
        return Timeline::dotDiameter(dot.count);
    case ColorRole:
        return ConceptClusters::color(dot.cluster);
    case DateRole:
        return dot.ts;
    case OffsetRole:
        return m_offsets.value(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> TimelineModel::roleNames() const
{
    return { { ConceptRole, "concept" }, { ClusterRole, "cluster" }, { LaneRole, "lane" }, { FractionRole, "fraction" },
        { DiameterRole, "diameter" }, { ColorRole, "tint" }, { DateRole, "date" }, { OffsetRole, "offset" } };
}

QString TimelineModel::conceptAt(int row) const
{
    return row >= 0 && row < m_dots.size() ? m_dots[row].name : QString();
}

void TimelineModel::refresh()
{
    const QList<Concept *> concepts = recordsOf<Concept>(m_concepts);
    const QList<Episode *> episodes = recordsOf<Episode>(m_episodes);
    const TimelineSpan span = Timeline::span(episodes, QDateTime::currentDateTime());
    QList<TimelineDot> dots;
    for (const TimelineDot &dot : Timeline::dots(concepts, episodes, span))
        if (m_clusters.contains(dot.cluster))
            dots.append(dot);
    beginResetModel();
    m_dots = std::move(dots);
    // Replaced inside the reset, so no view can pair new dots with old offsets.
    m_offsets = Timeline::offsets(m_dots, m_plotWidth);
    endResetModel();
    // Compared after the reset because the order holds row numbers of the new list.
    if (QList<int> order = Timeline::keyOrder(m_dots, m_clusters); order != m_order) {
        m_order = std::move(order);
        Q_EMIT orderChanged();
    }
    if (span.start != m_span.start || span.end != m_span.end) {
        m_span = span;
        Q_EMIT spanChanged();
    }
}
