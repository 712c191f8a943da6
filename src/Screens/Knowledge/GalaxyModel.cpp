/*
 * Turns the concept library and the chosen zoom into positioned map rows, cluster halos and edge
 * paths. refresh() copies the records into m_inputs, setSpread() stores the zoom factors and
 * setViewWidth() the offered width; all three end in relayout(), which alone replaces m_layout.
 * The base spread depends on the number of inputs, so a growing library can change the zoom and
 * the canvas without a gesture. Rows, halos, edges and hit tests read the same m_layout, so they
 * agree on positions.
 */
#include "Screens/Knowledge/GalaxyModel.h"

#include "ListModels/RecordsWatch.h"
#include "Models/Concept.h"
#include "Screens/Knowledge/ConceptClusters.h"
#include "Screens/Knowledge/Galaxy.h"
#include "Storage/RecordListModel.h"

#include <QColor>

// Concept is source 0 of the watch, the index setConcepts() passes to setList(). The watch is a
// child of the model, so the captured this outlives it.
GalaxyModel::GalaxyModel(QObject *parent)
    : QAbstractListModel(parent),
      m_watch(new RecordsWatch(
          { { &Concept::staticMetaObject, { "name", "cluster", "count" } } }, [this] { refresh(); }, this))
{
}

GalaxyModel::~GalaxyModel() = default;

void GalaxyModel::setConcepts(RecordListModel *concepts)
{
    if (m_concepts == concepts)
        return;
    m_concepts = concepts;
    m_watch->setList(0, concepts);
    Q_EMIT conceptsChanged();
    // Read at once, so that the new list's concepts appear without waiting for a save.
    refresh();
}

void GalaxyModel::setViewWidth(double width)
{
    if (m_viewWidth == width)
        return;
    m_viewWidth = width;
    Q_EMIT viewWidthChanged();
    relayout();
}

double GalaxyModel::effectiveSpread() const
{
    return Galaxy::effectiveSpread(m_inputs.size(), m_userSpread, m_pinchDelta);
}

int GalaxyModel::percent() const
{
    return Galaxy::spreadPercent(effectiveSpread());
}

bool GalaxyModel::canZoomIn() const
{
    return Galaxy::canZoomIn(effectiveSpread());
}

bool GalaxyModel::canZoomOut() const
{
    return Galaxy::canZoomOut(effectiveSpread());
}

double GalaxyModel::canvasWidth() const
{
    // A spread below 1 leaves the canvas at the view's size: a view 800 wide gives 1200 at spread
    // 1.5, but still 800 at 0.5.
    return std::max(m_viewWidth, m_viewWidth * effectiveSpread());
}

double GalaxyModel::canvasHeight() const
{
    return std::max(kViewHeight, kViewHeight * effectiveSpread());
}

QVariantList GalaxyModel::halos() const
{
    QVariantList halos;
    for (const ClusterCenter &centre : m_layout.clusterCenters)
        halos.append(QVariantMap { { QStringLiteral("cluster"), centre.cluster },
            { QStringLiteral("x"), centre.point.x() }, { QStringLiteral("y"), centre.point.y() },
            { QStringLiteral("color"), ConceptClusters::color(centre.cluster) } });
    return halos;
}

QVariantList GalaxyModel::edges() const
{
    // The edges come cluster by cluster, so each cluster is one run of the list.
    QVariantList clusters;
    QVariantList paths;
    for (qsizetype i = 0; i < m_layout.edges.size(); ++i) {
        const GalaxyEdge &edge = m_layout.edges[i];
        const PositionedNode &from = m_layout.nodes[edge.from];
        const PositionedNode &to = m_layout.nodes[edge.to];
        // The explicit QVariant keeps the two points together as one path; appending the bare list
        // would splice them into paths as separate elements.
        paths.append(QVariant(QVariantList { QPointF(from.x, from.y), QPointF(to.x, to.y) }));
        // A run closes at the last edge or where the next edge has another cluster; the end test
        // comes first so that i + 1 is not read past the list. The exchange empties paths for the
        // next run, so clusters A, A, B give one entry with two paths and one with a single path.
        if (i + 1 == m_layout.edges.size() || m_layout.edges[i + 1].cluster != edge.cluster) {
            clusters.append(QVariantMap { { QStringLiteral("cluster"), edge.cluster },
                { QStringLiteral("color"), ConceptClusters::color(edge.cluster) },
                { QStringLiteral("paths"), std::exchange(paths, {}) } });
        }
    }
    return clusters;
}

int GalaxyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_layout.nodes.size());
}

QVariant GalaxyModel::data(const QModelIndex &index, int role) const
{
    // Passing this check means the row lies within rowCount(), which is what lets at() be used
    // below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PositionedNode &node = m_layout.nodes.at(index.row());
    switch (role) {
    case NameRole:
        return node.name;
    case ClusterRole:
        return node.cluster;
    case NodeXRole:
        return node.x;
    case NodeYRole:
        return node.y;
    case SizeRole:
        return node.size;
    // Label places are keyed by name, not by row, so nodes with equal names would report the same
    // place.
    case LabelXRole:
    case LabelYRole: {
        // A node always has a label place; the fallback keeps a label beside its node all the same.
        const QPointF label = m_layout.labelPositions.value(node.name, QPointF(node.x + node.size + 32, node.y));
        return role == LabelXRole ? label.x() : label.y();
    }
    case ColorRole:
        return ConceptClusters::color(node.cluster);
    default:
        return {};
    }
}

QHash<int, QByteArray> GalaxyModel::roleNames() const
{
    return { { NameRole, "name" }, { ClusterRole, "cluster" }, { NodeXRole, "nodeX" }, { NodeYRole, "nodeY" },
        { SizeRole, "size" }, { LabelXRole, "labelX" }, { LabelYRole, "labelY" }, { ColorRole, "tint" } };
}

void GalaxyModel::zoomIn()
{
    setSpread(Galaxy::spreadZoomedIn(m_userSpread), m_pinchDelta);
}

void GalaxyModel::zoomOut()
{
    setSpread(Galaxy::spreadZoomedOut(m_userSpread), m_pinchDelta);
}

void GalaxyModel::resetSpread()
{
    setSpread(1.0, m_pinchDelta);
}

void GalaxyModel::pinch(double magnification)
{
    // The magnification replaces the previous one, so it must be measured from the start of the
    // pinch: 1.2 followed by 1.5 spreads by 1.5, not by 1.8.
    setSpread(m_userSpread, magnification);
}

void GalaxyModel::endPinch(double magnification)
{
    // The user factor takes over the magnification and the live factor returns to 1 in one step.
    // Done in two steps, spreadChanged would fire in between with the pinch counted twice or not
    // at all.
    setSpread(Galaxy::spreadAfterPinch(m_userSpread, magnification), 1.0);
}

QString GalaxyModel::hitTest(double x, double y) const
{
    return Galaxy::hitTest(QPointF(x, y), m_layout);
}

int GalaxyModel::rowOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_layout.nodes.size(); ++i)
        if (m_layout.nodes[i].name == name)
            return int(i);
    return -1;
}

QString GalaxyModel::nameAt(int row) const
{
    return row >= 0 && row < m_layout.nodes.size() ? m_layout.nodes[row].name : QString();
}

void GalaxyModel::refresh()
{
    QList<GalaxyConcept> inputs;
    if (m_concepts) {
        inputs.reserve(m_concepts->records().size());
        for (const Record *record : m_concepts->records()) {
            // The cast is unchecked, so the list given to setConcepts() must hold Concept records.
            const auto *idea = static_cast<const Concept *>(record);
            inputs.append({ idea->name(), idea->cluster(), idea->count() });
        }
    }
    // Taken before m_inputs is replaced, because the effective spread depends on how many inputs
    // there are.
    const double spreadBefore = effectiveSpread();
    m_inputs = std::move(inputs);
    if (effectiveSpread() != spreadBefore)
        Q_EMIT spreadChanged();
    relayout();
}

void GalaxyModel::setSpread(double userSpread, double pinchDelta)
{
    if (userSpread == m_userSpread && pinchDelta == m_pinchDelta)
        return;
    m_userSpread = userSpread;
    m_pinchDelta = pinchDelta;
    Q_EMIT spreadChanged();
    relayout();
}

void GalaxyModel::relayout()
{
    const double width = canvasWidth();
    const double height = canvasHeight();
    // The key rounds the size, so a width going from 800.2 to 800.4 at spread 1 keeps the present
    // layout and emits nothing here.
    const QString key = Galaxy::layoutKey(m_inputs, width, height);
    if (key == m_key)
        return;
    m_key = key;
    GalaxyLayout next = Galaxy::computeLayout(m_inputs, width, height);
    // The four-iterator form also returns false when the lengths differ. Equal names and clusters
    // in equal order mean that the name, cluster and colour roles are unchanged, which is why
    // dataChanged leaves them out.
    const bool sameNodes = std::equal(next.nodes.cbegin(), next.nodes.cend(), m_layout.nodes.cbegin(),
        m_layout.nodes.cend(),
        [](const PositionedNode &a, const PositionedNode &b) { return a.name == b.name && a.cluster == b.cluster; });
    if (sameNodes) {
        // Only places and sizes moved: the views keep their items and follow.
        m_layout = std::move(next);
        // An empty map has no last row to name in dataChanged.
        if (!m_layout.nodes.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_layout.nodes.size()) - 1),
                { NodeXRole, NodeYRole, SizeRole, LabelXRole, LabelYRole });
    } else {
        // The layout is swapped inside the reset because rowCount() and data() read it directly.
        beginResetModel();
        m_layout = std::move(next);
        endResetModel();
    }
    // This is the class's own signal without arguments, which notifies the canvas size, halos and
    // edges; it hides the QAbstractItemModel signal of the same name.
    Q_EMIT layoutChanged();
}
