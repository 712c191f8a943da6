#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

class Clock;

// Small pure formatting rules every screen uses to show stored values. Stateless and safe on any thread;
// QML reaches them through the `Fmt` singleton.
class Fmt : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // "MMM d" within the current year, "MMM d, yyyy" otherwise, with English month names whatever the
    // interface language, in the system's time zone.
    Q_INVOKABLE static QString date(const QDateTime &date);
    static QString date(const QDateTime &date, const Clock *clock);
    // A duration label: "45m", "1h 5m"; "—" for nothing to show.
    Q_INVOKABLE static QString dur(double seconds);
    // A clock time: "0:05", "1:02:05"; "0:00" for what cannot be a time.
    Q_INVOKABLE static QString time(double seconds);
    // A player's clock: `wide` (for an episode of an hour or more) always "01:02:05", so the label keeps
    // its width while the time runs; otherwise as time(), hours included once there are any.
    Q_INVOKABLE static QString clock(double seconds, bool wide);
    // A playback rate: "1×", "1.5×"; "—" for a rate that cannot be one.
    Q_INVOKABLE static QString rate(double rate);
    // The two gradient colours (start, end) of a cover tile without artwork, stable per title.
    Q_INVOKABLE static QList<QColor> colorsFor(const QString &title);
    // The letter on such a tile: the title's first character upper-cased, or "·".
    Q_INVOKABLE static QString glyph(const QString &title);
    // A description as plain text in paragraphs of up to three sentences, one blank line apart.
    Q_INVOKABLE static QString segmented(const QString &description);
    // The first `count` user-perceived characters of `text`, with "…" after them when it has more.
    Q_INVOKABLE static QString cut(const QString &text, int count);
    // Text from outside as a text item may lay it out: beyond `boundedLength` UTF-16 units it is cut at
    // the last whole character before them, with "…" after it. Laying out a long run grows faster than
    // its length, so a feed, a provider or a saved quote of a megabyte would stall the window. The
    // bidirectional embeddings, overrides and isolates are taken out: written by a feed or a provider
    // they would reorder what is shown ("Sleep\u202Eevil\u202C" reads as "Sleeplive").
    static constexpr qsizetype boundedLength = 20000;
    Q_INVOKABLE static QString bounded(const QString &text);
    // Text from outside shown as a one-line label (a title, a host, a name, a provider's message): as
    // bounded(), and each run of line breaks, tabs and other control characters, with the blanks around
    // it, becomes one space (none at either end).
    Q_INVOKABLE static QString label(const QString &text);
    // Whole seconds, truncated toward zero and clamped to the 64-bit range; not-a-number gives 0.
    static qint64 wholeSeconds(double seconds);
    // An opaque sRGB colour from hexadecimal text ("#d06a3a", "abc"); unreadable text gives black.
    Q_INVOKABLE static QColor color(const QString &hex);
};
