#pragma once

#include "Text/Chapter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class Highlight;
Q_MOC_INCLUDE("Models/Highlight.h")

// What the pointer over the seek bar points at: the time there, the chapter playing then and a highlight
// saved near it (the tooltip shows the highlight's quote in place of the chapter title).
struct ScrubberHover
{
    Q_GADGET
    QML_VALUE_TYPE(scrubberHover)
    Q_PROPERTY(double time MEMBER time FINAL)
    Q_PROPERTY(bool hasChapter MEMBER hasChapter FINAL)
    Q_PROPERTY(QString chapterTitle MEMBER chapterTitle FINAL)
    Q_PROPERTY(bool hasHighlight MEMBER hasHighlight FINAL)
    Q_PROPERTY(QString quote MEMBER quote FINAL)

public:
    double time = 0;
    bool hasChapter = false;
    QString chapterTitle;
    bool hasHighlight = false;
    QString quote;
};

// The rules of the dock's seek bar, in points along a track `width` wide: where the chapter dots sit,
// which time a click or the end of a drag commits (snapping to a chapter start near the pointer), and
// what the hover tooltip shows. Dots and snapping leave out chapters that start in the first second.
class ChapterScrubberModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged FINAL)
    Q_PROPERTY(QList<Chapter> chapters READ chapters WRITE setChapters NOTIFY chaptersChanged FINAL)
    // In any order; the model keeps them by time.
    Q_PROPERTY(QList<Highlight *> highlights READ highlights WRITE setHighlights NOTIFY highlightsChanged FINAL)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged FINAL)
    // The x of each chapter dot for the current width, left to right.
    Q_PROPERTY(QList<double> dots READ dots NOTIFY dotsChanged FINAL)
    // Where the pointer is over the track, as a fraction, and what the tooltip shows for it: redone when the
    // pointer moves and when the episode's chapters, highlights or length change under a still pointer.
    Q_PROPERTY(double hoverRatio READ hoverRatio WRITE setHoverRatio NOTIFY hoverChanged FINAL)
    Q_PROPERTY(ScrubberHover hover READ hover NOTIFY hoverChanged FINAL)

public:
    static constexpr double snapPx = 12;
    static constexpr double clusterPx = 8;
    static constexpr double highlightReach = 3; // seconds
    static constexpr double knobRadius = 6;

    explicit ChapterScrubberModel(QObject *parent = nullptr);

    double duration() const { return m_duration; }
    void setDuration(double duration);
    QList<Chapter> chapters() const { return m_chapters; }
    void setChapters(const QList<Chapter> &chapters);
    QList<Highlight *> highlights() const;
    void setHighlights(const QList<Highlight *> &highlights);
    double width() const { return m_width; }
    void setWidth(double width);
    QList<double> dots() const { return m_dots; }
    double hoverRatio() const { return m_hoverRatio; }
    void setHoverRatio(double ratio);
    ScrubberHover hover() const { return hoverAt(m_hoverRatio); }

    // The chapters that get a dot on a track `width` wide: by start, each at least clusterPx right of
    // the last one kept.
    QList<Chapter> clusteredChapters(double width) const;
    // Of the chapters starting after the first second, the one whose position is closest to x.
    std::optional<Chapter> nearestChapter(double x, double width) const;
    // The highlight saved closest to `time`, when it is at most highlightReach away; the earlier wins ties.
    std::optional<QString> highlightNear(double time) const;

    // The fraction of the track at x, within 0 and 1 (0 on a track without width).
    Q_INVOKABLE double ratioAt(double x) const;
    // The played fraction of the track at `time`.
    Q_INVOKABLE double progress(double time) const;
    // How many dots lie at or left of the end of the played part, `playedX`: those show as played. Dots
    // only change colour when the knob passes one, so the bar follows this count, not the time.
    Q_INVOKABLE int playedDots(double playedX) const;
    // The knob's centre for a played fraction: it never leaves the track's ends.
    Q_INVOKABLE double knobX(double ratio) const;
    // The time a click, or the end of a drag, at x commits: a chapter start within snapPx of the
    // pointer, else the time under it; 0 while there is no duration.
    Q_INVOKABLE double commitTime(double x) const;
    // What the tooltip shows for the pointer at a fraction of the track (not snapped).
    ScrubberHover hoverAt(double ratio) const;
    // The centre of a tooltip `tooltipWidth` wide following the pointer at `ratio`: inside the track's
    // ends, and starting at the left end on a track narrower than the tooltip.
    Q_INVOKABLE static double tooltipCenter(double ratio, double trackWidth, double tooltipWidth);

Q_SIGNALS:
    void durationChanged();
    void chaptersChanged();
    void highlightsChanged();
    void widthChanged();
    void dotsChanged();
    void hoverChanged();

private:
    struct Moment
    {
        double at = 0;
        QString quote;
    };

    double xOf(double t, double width) const { return width * (t / m_duration); }
    void updateDots();

    double m_duration = 0;
    QList<Chapter> m_chapters;
    QList<QPointer<Highlight>> m_highlightRecords;
    QList<Moment> m_highlights; // by time, stable
    double m_width = 0;
    QList<double> m_dots;
    double m_hoverRatio = 0;
};
