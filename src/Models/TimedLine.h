#pragma once

#include <QList>
#include <QString>

// One timed line of a transcript, in the one shape it keeps from the engines' output to the stored record,
// the live list, the line being followed, the AI requests and the exports.
struct TimedLine
{
    // The line's key in its list: a stored line's lineIndex, a result line's position, a live line's
    // decoding window start × 10000 + its start in whole milliseconds.
    qint64 id = 0;
    double t = 0; // start, seconds
    QString text;
    QString speaker; // null: none

    bool operator==(const TimedLine &) const = default;

    // The line being spoken at `time` among `lines` sorted by start: the last that started at or before
    // it (lines have no end), so of lines that start together the last wins; -1 before the first.
    static qsizetype spokenAt(const QList<TimedLine> &lines, double time)
    {
        qsizetype lo = 0, hi = lines.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi) / 2;
            if (time >= lines[mid].t)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo - 1;
    }
};
