/*
 * Places analysed episodes' concepts as dots on a time axis with one lane per cluster. span()
 * fixes the axis, dots() turns each publication date into a fraction of it, and offsets() and
 * keyOrder() then work on the resulting list by index. The span given to dots() should come from
 * the same episodes, or fractions can fall outside 0 to 1.
 */
#include "Screens/Knowledge/Timeline.h"

#include "Models/Concept.h"
#include "Models/Episode.h"

#include <algorithm>
#include <numeric>

namespace {

bool analysed(const Episode *episode)
{
    return !episode->aiConcepts().isEmpty();
}

} // namespace

namespace Timeline {

TimelineSpan span(const QList<Episode *> &episodes, const QDateTime &now)
{
    QDateTime start;
    QDateTime end;
    for (const Episode *episode : episodes) {
        if (!analysed(episode))
            continue;
        const QDateTime date = episode->pubDate();
        if (!start.isValid() || date < start)
            start = date;
        if (!end.isValid() || date > end)
            end = date;
    }
    if (!start.isValid())
        start = now;
    if (!end.isValid())
        end = now;
    // The minimum of one second keeps dots() from dividing by zero: a single analysed episode has
    // start equal to end and lands at fraction 0.
    return { start, end, std::max(double(start.msecsTo(end)) / 1000, 1.0) };
}

QList<TimelineDot> dots(const QList<Concept *> &concepts, const QList<Episode *> &episodes, const TimelineSpan &span)
{
    QHash<QString, const Concept *> byName;
    // The first concept with a given name wins; later duplicates do not change a dot's cluster or
    // count.
    for (const Concept *idea : concepts)
        if (!byName.contains(idea->name()))
            byName.insert(idea->name(), idea);
    QList<TimelineDot> dots;
    for (const Episode *episode : episodes) {
        if (!analysed(episode))
            continue;
        // An episode four days into a ten-day span gets 0.4.
        const double fraction = double(span.start.msecsTo(episode->pubDate())) / 1000 / span.seconds;
        for (const QString &name : episode->aiConcepts()) {
            const Concept *idea = byName.value(name);
            if (idea)
                dots.append({ name, idea->cluster(), episode->pubDate(), idea->count(), fraction });
        }
    }
    return dots;
}

double dotDiameter(qint64 count)
{
    // Counts above 5 grow no further: 1 gives 14, 3 gives 18, and 5 or more gives 22.
    return 2 * double(std::min<qint64>(count, 5) + 6);
}

QList<double> offsets(const QList<TimelineDot> &dots, double width)
{
    QList<double> shift(dots.size(), 0.0);
    QHash<QString, QList<int>> lanes;
    for (int i = 0; i < dots.size(); ++i)
        lanes[dots[i].cluster].append(i);
    for (QList<int> &lane : lanes) {
        std::stable_sort(lane.begin(), lane.end(), [&](int a, int b) { return dots[a].fraction < dots[b].fraction; });
        for (qsizetype first = 0; first < lane.size();) {
            qsizetype end = first + 1;
            // Closeness is measured between neighbours, so a chain of near dots forms one pile
            // even when its ends lie further apart than kPileGap.
            while (end < lane.size() && (dots[lane[end]].fraction - dots[lane[end - 1]].fraction) * width < kPileGap)
                ++end;
            double largest = 0;
            for (qsizetype k = first; k < end; ++k)
                largest = std::max(largest, dotDiameter(dots[lane[k]].count));
            const double middle = double(end - first - 1) / 2;
            // Three dots of count 1 have a largest diameter of 14 and are shifted by -10.5, 0 and
            // 10.5, so they overlap by a quarter.
            for (qsizetype k = first; k < end; ++k)
                shift[lane[k]] = (double(k - first) - middle) * largest * 0.75;
            // A pile at either end of the plot spreads inwards: its outermost dot stays where a lone dot
            // of that day would stand, not past the plot's edge.
            const double left = dots[lane[first]].fraction * width + shift[lane[first]];
            const double right = dots[lane[end - 1]].fraction * width + shift[lane[end - 1]];
            // At fraction 0 that pile overhangs the left edge by 10.5 and moves to 0, 10.5 and 21.
            // A pile overhanging both edges moves by the difference.
            const double inward = std::max(0.0, -left) - std::max(0.0, right - width);
            for (qsizetype k = first; k < end; ++k)
                shift[lane[k]] += inward;
            first = end;
        }
    }
    return shift;
}

QList<int> keyOrder(const QList<TimelineDot> &dots, const QStringList &lanes)
{
    QList<int> order(dots.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (dots[a].fraction != dots[b].fraction)
            return dots[a].fraction < dots[b].fraction;
        // Dots of the same moment go by lane; a cluster missing from lanes has index -1 and comes
        // first.
        return lanes.indexOf(dots[a].cluster) < lanes.indexOf(dots[b].cluster);
    });
    return order;
}

} // namespace Timeline
