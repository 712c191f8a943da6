/*
 * Lays concepts out as a map, finds the concept under a point and works out how far the map is
 * spread. computeLayout builds in stages: concepts are grouped by cluster, each group is set
 * around its own centre and linked within itself, and the labels come last because they have to
 * avoid the nodes of all groups. Edges hold indices into the node list, so its order must stay as
 * built, while label positions are looked up by name. hitTest relies on the same label measures as
 * the placement.
 */
#include "Screens/Knowledge/Galaxy.h"

#include "Screens/Knowledge/ConceptClusters.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct Rect
{
    double minX, minY, maxX, maxY;
};

// The area two rectangles share. Each side is cut to 0 before multiplying, since two negative
// sides would give a positive area for rectangles that lie apart.
double overlap(const Rect &a, const Rect &b)
{
    const double w = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
    const double h = std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY);
    return std::max(0.0, w) * std::max(0.0, h);
}

// Names ordered by code point, canonically equivalent spellings comparing equal.
std::vector<char32_t> orderKey(const QString &name)
{
    const QList<uint> scalars = QStringView(name.normalized(QString::NormalizationForm_C)).toUcs4();
    return std::vector<char32_t>(scalars.cbegin(), scalars.cend());
}

constexpr double kNodeMargin = 8;
constexpr double kLabelGap = 14;
constexpr double kLabelHalfHeight = 12;
constexpr double kLabelPad = 3;
// A label may stick out of the map by this much before it costs anything.
constexpr double kEdgeBand = 4;
constexpr double kEdgeWeight = 4;
// For the same area, covering another label costs less than covering a node, which counts in full.
constexpr double kLabelOverlapWeight = 0.6;
// The diagonal gap uses √2 rounded to 1.4142, as the map always has.
constexpr double kDiagonalGap = kLabelGap / 1.4142;
constexpr double kLabelRise = 9;

// Places the labels one by one in labelOrder and never moves one again: each weighs all the nodes
// but only the labels placed before it. The node list must be complete by then.
void placeLabels(GalaxyLayout &layout, double width, double height)
{
    const QList<PositionedNode> &nodes = layout.nodes;
    std::vector<Rect> nodeRects;
    nodeRects.reserve(nodes.size());
    for (const PositionedNode &n : nodes) {
        const double r = n.size + kNodeMargin;
        nodeRects.push_back({ n.x - r, n.y - r, n.x + r, n.y + r });
    }

    std::vector<Rect> placed;
    placed.reserve(nodes.size());
    for (const int k : Galaxy::labelOrder(nodes)) {
        const PositionedNode &n = nodes[k];
        const double hw = Galaxy::estimateLabelWidth(n.name) / 2;
        const double s = n.size;
        const double d = kDiagonalGap;
        // Label centres in order of preference, as a tie keeps the earlier one: the four sides,
        // then the diagonals. For a node of size 10 at x 100 with a label 40 wide, the first is at
        // 100 + 10 + 14 + 20 = 144.
        const QPointF candidates[] = {
            { n.x + s + kLabelGap + hw, n.y },
            { n.x - s - kLabelGap - hw, n.y },
            { n.x, n.y + s + kLabelGap + kLabelRise },
            { n.x, n.y - s - kLabelGap - kLabelRise },
            { n.x + s + d + hw, n.y - s - d - kLabelRise },
            { n.x + s + d + hw, n.y + s + d + kLabelRise },
            { n.x - s - d - hw, n.y + s + d + kLabelRise },
            { n.x - s - d - hw, n.y - s - d - kLabelRise },
        };
        QPointF best;
        Rect bestRect {};
        double bestPenalty = std::numeric_limits<double>::infinity();
        for (const QPointF &c : candidates) {
            const Rect rect { c.x() - hw - kLabelPad, c.y() - kLabelHalfHeight, c.x() + hw + kLabelPad,
                c.y() + kLabelHalfHeight };
            // Reaching 10 beyond one edge costs 4 * (10 - 4) = 24.
            double penalty = kEdgeWeight
                * (std::max(0.0, -kEdgeBand - rect.minX) + std::max(0.0, rect.maxX - width - kEdgeBand)
                    + std::max(0.0, -kEdgeBand - rect.minY) + std::max(0.0, rect.maxY - height - kEdgeBand));
            // nodeRects runs parallel to the nodes, so index k is the label's own node, which does
            // not count.
            for (int other = 0; other < int(nodeRects.size()); ++other)
                if (other != k)
                    penalty += overlap(rect, nodeRects[other]);
            for (const Rect &label : placed)
                penalty += kLabelOverlapWeight * overlap(rect, label);
            if (penalty < bestPenalty) {
                best = c;
                bestRect = rect;
                bestPenalty = penalty;
            }
            // A penalty is never below 0, so a spot without one cannot be beaten.
            if (penalty <= 0)
                break;
        }
        placed.push_back(bestRect);
        layout.labelPositions.insert(n.name, best);
    }
}

// Links each node from `first` up to but not including `end` to its nearest neighbour in that
// range, so no edge leaves the cluster. Two nodes nearest to each other get two edges, one from
// each.
void linkNearest(GalaxyLayout &layout, int first, int end, const QString &cluster)
{
    if (end - first < 2)
        return;
    const QList<PositionedNode> &nodes = layout.nodes;
    for (int a = first; a < end; ++a) {
        int nearest = -1;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int b = first; b < end; ++b) {
            // Nodes of the same name are not linked; when no other name is in the range, `nearest`
            // stays -1 and no edge is added.
            if (b == a || nodes[b].name == nodes[a].name)
                continue;
            const double distance = std::hypot(nodes[b].x - nodes[a].x, nodes[b].y - nodes[a].y);
            if (distance < bestDistance) {
                bestDistance = distance;
                nearest = b;
            }
        }
        if (nearest >= 0)
            layout.edges.append({ a, nearest, cluster });
    }
}

} // namespace

namespace Galaxy {

GalaxyLayout computeLayout(const QList<GalaxyConcept> &concepts, double width, double height)
{
    GalaxyLayout layout;
    QList<QList<const GalaxyConcept *>> groups;
    QStringList present;
    // Going by the fixed order keeps the clusters' places independent of the order of the
    // concepts. A concept of an unknown cluster matches none and gets no node.
    for (const QString &cluster : ConceptClusters::order()) {
        QList<const GalaxyConcept *> members;
        for (const GalaxyConcept &idea : concepts)
            if (idea.cluster == cluster)
                members.append(&idea);
        if (members.isEmpty())
            continue;
        groups.append(members);
        present.append(cluster);
    }
    const qsizetype n = present.size();
    if (n == 0)
        return layout;

    // Five clusters make two columns and (5 + 2 - 1) / 2 = 3 rows, the last one holding a single
    // cluster on the left.
    const qsizetype cols = std::min<qsizetype>(n, 2);
    const qsizetype rows = std::max<qsizetype>(1, (n + cols - 1) / cols);
    // Radii grow with heights above 460 and do not shrink below it: 920 doubles them.
    const double scale = std::max(height / 460, 1.0);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF centre(
            width * (double(i % cols) + 0.5) / double(cols), height * (double(i / cols) + 0.5) / double(rows));
        layout.clusterCenters.append({ present[i], centre });
        const QList<const GalaxyConcept *> &members = groups[i];
        const qsizetype m = members.size();
        // The cluster names are ASCII, so their length is their count of characters.
        const double offset = 0.7 * double(present[i].size());
        const int first = int(layout.nodes.size());
        for (qsizetype j = 0; j < m; ++j) {
            const double angle = 2 * std::numbers::pi * double(j) / double(std::max<qsizetype>(m, 1)) + offset;
            // Staggers the nodes around the circle: at scale 1, j from 0 to 5 gives 70, 100, 114,
            // 78, 92 and 122, and then the pattern repeats.
            const double radius = scale * (70 + 22 * double(j % 3) + 8 * double(j % 2));
            const GalaxyConcept &idea = *members[j];
            // The size stops growing at a count of 6: a count of 1 gives 8.4, 6 or more gives
            // 15.4.
            layout.nodes.append({ idea.name, idea.cluster, centre.x() + radius * std::cos(angle),
                centre.y() + radius * std::sin(angle), double(std::min<qint64>(idea.count, 6)) * 1.4 + 7 });
        }
        linkNearest(layout, first, int(layout.nodes.size()), present[i]);
    }
    placeLabels(layout, width, height);
    return layout;
}

// Joins what computeLayout works from into one text, so that equal keys stand for the same layout
// up to the rounding of the size. The order of the concepts counts, as it decides each node's
// angle.
QString layoutKey(const QList<GalaxyConcept> &concepts, double width, double height)
{
    QString key = QString::number(std::llround(width)) + u'x' + QString::number(std::llround(height)) + u'|';
    for (qsizetype i = 0; i < concepts.size(); ++i) {
        if (i > 0)
            key += u'\n';
        key += concepts[i].name + u'|' + concepts[i].cluster + u'|' + QString::number(concepts[i].count);
    }
    return key;
}

// Gives indices into `nodes`, larger nodes first, then by name, then as listed. The name keys are
// built once beforehand, so that the sort does not normalize names at each comparison.
QList<int> labelOrder(const QList<PositionedNode> &nodes)
{
    std::vector<std::vector<char32_t>> keys;
    keys.reserve(nodes.size());
    for (const PositionedNode &node : nodes)
        keys.push_back(orderKey(node.name));
    QList<int> order(nodes.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (nodes[a].size != nodes[b].size)
            return nodes[a].size > nodes[b].size;
        return keys[a] < keys[b];
    });
    return order;
}

// Adds up a fixed width per code point without asking a font: "Mind" gives 12 + 4 * 7 = 40.
// Placement and hitTest both use it, so a label is hit where it was placed.
double estimateLabelWidth(const QString &text)
{
    double width = 12;
    for (const uint c : QStringView(text).toUcs4()) {
        const bool wide = (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3040 && c <= 0x30FF) || (c >= 0xAC00 && c <= 0xD7AF)
            || (c >= 0xFF00 && c <= 0xFFEF);
        width += wide ? 13.5 : c < 0x80 ? 7 : 9;
    }
    return width;
}

QString hitTest(const QPointF &point, const GalaxyLayout &layout)
{
    // Labels are tried before nodes, so a label lying over a node wins; of overlapping labels, the
    // first in node order does.
    for (const PositionedNode &node : layout.nodes) {
        const auto label = layout.labelPositions.constFind(node.name);
        if (label == layout.labelPositions.cend())
            continue;
        if (std::abs(point.x() - label->x()) <= estimateLabelWidth(node.name) / 2 + kLabelPad
            && std::abs(point.y() - label->y()) <= kLabelHalfHeight)
            return node.name;
    }
    const PositionedNode *nearest = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const PositionedNode &node : layout.nodes) {
        const double distance = std::hypot(node.x - point.x(), node.y - point.y());
        // A node of size 7 is hit within 16 of its centre, one of size 15.4 within 23.4; where
        // several are in reach, the nearest centre wins.
        if (distance <= std::max(node.size + kNodeMargin, 16.0) && distance < bestDistance) {
            bestDistance = distance;
            nearest = &node;
        }
    }
    return nearest ? nearest->name : QString();
}

double baseSpread(qsizetype conceptCount)
{
    if (conceptCount < 21)
        return 1.0;
    if (conceptCount <= 40)
        return 1.3;
    if (conceptCount <= 80)
        return 1.7;
    return 2.2;
}

// 30 concepts at a user spread of 1.2 and a pinch factor of 1 give 1.3 * 1.2 = 1.56. Only the
// product is clamped, not its factors.
double effectiveSpread(qsizetype conceptCount, double userSpread, double pinchDelta)
{
    return std::clamp(baseSpread(conceptCount) * userSpread * pinchDelta, kMinSpread, kMaxSpread);
}

// Steps are added to the user's own factor, before baseSpread multiplies it.
double spreadZoomedIn(double userSpread)
{
    return std::min(userSpread + kSpreadStep, kMaxSpread);
}

double spreadZoomedOut(double userSpread)
{
    return std::max(userSpread - kSpreadStep, kMinSpread);
}

double spreadAfterPinch(double userSpread, double magnification)
{
    return std::clamp(userSpread * magnification, kMinSpread, kMaxSpread);
}

bool canZoomIn(double effective)
{
    return effective < 2.99;
}

bool canZoomOut(double effective)
{
    return effective > 0.51;
}

int spreadPercent(double effective)
{
    // Rounded rather than cut: 1.15 * 100 comes out just under 115 in a double and would otherwise
    // show as 114.
    return int(std::lround(effective * 100));
}

} // namespace Galaxy
