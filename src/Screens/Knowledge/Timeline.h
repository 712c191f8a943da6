#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Concept;
class Episode;

// One mention of a concept by an analysed episode, placed by the episode's publication date.
struct TimelineDot
{
    QString name; // the concept name as the episode lists it
    QString cluster;
    QDateTime ts;
    qint64 count = 0; // the concept's count in the library, which sizes the dot
    double fraction = 0; // from the earliest (0) to the latest (1) analysed episode
};

struct TimelineSpan
{
    QDateTime start;
    QDateTime end;
    double seconds = 1;
};

namespace Timeline {

// The dates of the analysed episodes (those with concept names); both ends are `now` when there are
// none, and the span is at least one second.
TimelineSpan span(const QList<Episode *> &episodes, const QDateTime &now);

// Every mention, episode by episode in the given order and name by name in each episode's list; names
// without a concept give no dot, and of two concepts sharing a name the first one counts.
QList<TimelineDot> dots(const QList<Concept *> &concepts, const QList<Episode *> &episodes, const TimelineSpan &span);

// 2 × (min(count, 5) + 6) points.
double dotDiameter(qint64 count);

// How far, in points, each dot is moved sideways from its date on a plot `width` points wide, so that no
// dot hides behind another: the dots of one lane whose dates lie less than `kPileGap` points apart (the
// concepts of one episode, or of one day on a long span) are set side by side around their place,
// three quarters of the largest of them apart, in the order the keys walk them. Other dots stay at 0.
inline constexpr double kPileGap = 2;
QList<double> offsets(const QList<TimelineDot> &dots, double width);

// The dots' indexes in the order the keys walk them: left to right, and at one date the upper lane
// (the earlier one in `lanes`) first, then the earlier dot.
QList<int> keyOrder(const QList<TimelineDot> &dots, const QStringList &lanes);

} // namespace Timeline
