#pragma once

#include "Screens/Knowledge/GalaxyLayout.h"

#include <QString>

// The concept map's rules: the layout (a pure function of the concepts, in their order, and the canvas
// size), its cache key, the label width estimate, the hit test and the spread (zoom) arithmetic.
namespace Galaxy {

// The map shows every concept of the five clusters on a ring around its cluster's centre; labels take
// the least crowded of eight places around their node, larger nodes choosing first.
GalaxyLayout computeLayout(const QList<GalaxyConcept> &concepts, double width, double height);

// The size rounded to whole points and every concept's name, cluster and count: equal keys give equal
// layouts.
QString layoutKey(const QList<GalaxyConcept> &concepts, double width, double height);

// The order labels are placed in: larger nodes first, then by name in code-point order (canonically
// equivalent names compare equal and keep their node order).
QList<int> labelOrder(const QList<PositionedNode> &nodes);

// 12 points plus, per Unicode scalar, 13.5 for CJK and full-width scalars, 7 below U+0080, else 9.
double estimateLabelWidth(const QString &text);

// The concept at a canvas point: a label under the point first (in node order), else the nearest node
// within max(radius + 8, 16) points; an empty text when there is none.
QString hitTest(const QPointF &point, const GalaxyLayout &layout);

constexpr double kMinSpread = 0.5;
constexpr double kMaxSpread = 3.0;
constexpr double kSpreadStep = 0.2;

// The starting spread for a map of `conceptCount` concepts: bigger libraries open wider.
double baseSpread(qsizetype conceptCount);
// base × user × pinch, kept within 0.5 to 3.0.
double effectiveSpread(qsizetype conceptCount, double userSpread, double pinchDelta);
// What the zoom buttons and the end of a pinch leave as the user's factor.
double spreadZoomedIn(double userSpread);
double spreadZoomedOut(double userSpread);
double spreadAfterPinch(double userSpread, double magnification);
bool canZoomIn(double effective);
bool canZoomOut(double effective);
// The effective spread as a whole percentage, halves away from zero.
int spreadPercent(double effective);

} // namespace Galaxy
