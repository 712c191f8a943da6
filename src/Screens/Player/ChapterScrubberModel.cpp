/*
 * Turns chapters, highlights, duration and track width into what the seek bar draws and commits.
 * Times become positions through xOf(), which divides by the duration, so the methods that use it
 * first make sure the duration is positive. Dots are stored and rebuilt when the duration,
 * chapters or width change, while the hover result is computed on each read and only its change
 * signal is sent. Highlights are copied into a list sorted by time, which the hover lookup
 * searches.
 */
#include "Screens/Player/ChapterScrubberModel.h"

#include "Models/Highlight.h"

#include <algorithm>
#include <cmath>

namespace {

// Chapters in the first second are the episode's own start: no dot, no snapping.
constexpr double kFirstChapterStart = 1;

double clampedRatio(double value)
{
    // NaN is caught first, since std::clamp would hand it back unchanged.
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

ChapterScrubberModel::ChapterScrubberModel(QObject *parent) : QObject(parent)
{
}

void ChapterScrubberModel::setDuration(double duration)
{
    if (duration == m_duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
    Q_EMIT hoverChanged();
    updateDots();
}

void ChapterScrubberModel::setChapters(const QList<Chapter> &chapters)
{
    if (chapters == m_chapters)
        return;
    m_chapters = chapters;
    Q_EMIT chaptersChanged();
    Q_EMIT hoverChanged();
    updateDots();
}

QList<Highlight *> ChapterScrubberModel::highlights() const
{
    QList<Highlight *> list;
    // A record deleted since the last setHighlights() reads as null here and is left out.
    for (const QPointer<Highlight> &highlight : m_highlightRecords)
        if (highlight)
            list.append(highlight);
    return list;
}

void ChapterScrubberModel::setHighlights(const QList<Highlight *> &highlights)
{
    m_highlightRecords.clear();
    m_highlights.clear();
    for (Highlight *highlight : highlights) {
        if (!highlight)
            continue;
        m_highlightRecords.append(highlight);
        // Time and quote are copied now, so the hover works without the record; a later edit to
        // the highlight shows once the list is set again.
        m_highlights.append({ highlight->at(), highlight->quote() });
    }
    std::stable_sort(
        m_highlights.begin(), m_highlights.end(), [](const Moment &a, const Moment &b) { return a.at < b.at; });
    Q_EMIT highlightsChanged();
    Q_EMIT hoverChanged();
}

void ChapterScrubberModel::setHoverRatio(double ratio)
{
    if (ratio == m_hoverRatio)
        return;
    m_hoverRatio = ratio;
    Q_EMIT hoverChanged();
}

void ChapterScrubberModel::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT widthChanged();
    updateDots();
}

QList<Chapter> ChapterScrubberModel::clusteredChapters(double width) const
{
    // Written as a negation so that a NaN duration is turned away along with zero and negative
    // ones.
    if (!(m_duration > 0))
        return {};
    QList<Chapter> candidates;
    for (const Chapter &chapter : m_chapters)
        if (chapter.t > kFirstChapterStart)
            candidates.append(chapter);
    std::stable_sort(
        candidates.begin(), candidates.end(), [](const Chapter &a, const Chapter &b) { return a.t < b.t; });
    QList<Chapter> kept;
    double lastX = 0;
    for (const Chapter &chapter : std::as_const(candidates)) {
        const double x = xOf(chapter.t, width);
        // Distance is measured from the last kept dot, not the last candidate: of positions 10, 15
        // and 19 the first is kept, 15 is dropped (5 away) and 19 is kept (9 away).
        if (kept.isEmpty() || x - lastX >= clusterPx) {
            kept.append(chapter);
            lastX = x;
        }
    }
    return kept;
}

std::optional<Chapter> ChapterScrubberModel::nearestChapter(double x, double width) const
{
    if (!(m_duration > 0))
        return std::nullopt;
    std::optional<Chapter> best;
    double bestDistance = 0;
    for (const Chapter &chapter : m_chapters) {
        if (!(chapter.t > kFirstChapterStart))
            continue;
        const double distance = std::abs(xOf(chapter.t, width) - x);
        // With a strict comparison, the chapter listed first wins when two are equally far.
        if (!best || distance < bestDistance) {
            best = chapter;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<QString> ChapterScrubberModel::highlightNear(double time) const
{
    const Moment *best = nullptr;
    double bestDistance = 0;
    for (const Moment &moment : m_highlights) {
        const double distance = std::abs(moment.at - time);
        // The list is sorted by time, so the strict comparison leaves a tie with the earlier
        // highlight: at 10 s, one at 8 beats one at 12.
        if (!best || distance < bestDistance) {
            best = &moment;
            bestDistance = distance;
        }
    }
    if (!best || !(bestDistance <= highlightReach))
        return std::nullopt;
    return best->quote;
}

double ChapterScrubberModel::ratioAt(double x) const
{
    return m_width > 0 ? clampedRatio(x / m_width) : 0;
}

double ChapterScrubberModel::progress(double time) const
{
    return m_duration > 0 ? clampedRatio(time / m_duration) : 0;
}

int ChapterScrubberModel::playedDots(double playedX) const
{
    // Needs m_dots in ascending order, which clusteredChapters() provides. With dots at 20, 50 and
    // 80, a played end of 50 counts two.
    return int(std::upper_bound(m_dots.cbegin(), m_dots.cend(), playedX) - m_dots.cbegin());
}

double ChapterScrubberModel::knobX(double ratio) const
{
    // The lower bound is applied last and wins on a track narrower than the knob. On a track of
    // 100, ratio 1 gives 94 and ratio 0 gives 6.
    return std::max(std::min(ratio * m_width, m_width - knobRadius), knobRadius);
}

double ChapterScrubberModel::commitTime(double x) const
{
    if (!(m_duration > 0) || !(m_width > 0))
        return 0;
    const double proportional = m_duration * ratioAt(x);
    const std::optional<Chapter> nearest = nearestChapter(x, m_width);
    // For 100 s on a track of 200, a chapter at 40 s sits at 80. A click at 70 is 10 away and
    // commits 40 s; a click at 60 is 20 away and commits the proportional 30 s.
    if (nearest && std::abs(xOf(nearest->t, m_width) - x) <= snapPx)
        return nearest->t;
    return proportional;
}

ScrubberHover ChapterScrubberModel::hoverAt(double ratio) const
{
    ScrubberHover hover;
    hover.time = clampedRatio(ratio) * std::max(m_duration, 0.0);
    // Each started chapter overwrites the one before, and the loop ends at the first later one, so
    // the chapters must be in time order. Chapters of the first second count here, unlike for
    // dots.
    for (const Chapter &chapter : m_chapters) {
        if (chapter.t > hover.time)
            break;
        hover.hasChapter = true;
        hover.chapterTitle = chapter.title;
    }
    if (const std::optional<QString> quote = highlightNear(hover.time)) {
        hover.hasHighlight = true;
        hover.quote = *quote;
    }
    return hover;
}

double ChapterScrubberModel::tooltipCenter(double ratio, double trackWidth, double tooltipWidth)
{
    return std::max(std::min(ratio * trackWidth, trackWidth - tooltipWidth / 2), tooltipWidth / 2);
}

void ChapterScrubberModel::updateDots()
{
    QList<double> dots;
    // Without a positive duration the list is empty, so xOf() never divides by zero here and old
    // dots are cleared.
    for (const Chapter &chapter : clusteredChapters(m_width))
        dots.append(xOf(chapter.t, m_width));
    if (dots == m_dots)
        return;
    m_dots = dots;
    Q_EMIT dotsChanged();
}
