#pragma once

#include <QtGlobal>
#include <cmath>

// Times that come from providers (transcription segments, AI takeaways and citations), feeds and stored
// records can be negative, absurdly large or not numbers at all. Every text builder passes them through here before
// converting to whole numbers, so a bad value prints as a sane time instead of overflowing.
namespace Seconds {

// About 31 years: far beyond any episode, small enough for every integer format.
inline constexpr double kMax = 1e9;

inline double clamped(double seconds)
{
    if (std::isnan(seconds) || seconds < 0)
        return 0;
    return seconds > kMax ? kMax : seconds;
}

// Truncated toward zero after clamping.
inline qint64 whole(double seconds)
{
    return static_cast<qint64>(clamped(seconds));
}

// Whole milliseconds and microseconds (the media-key bus counts these) after clamping.
inline qint64 millis(double seconds)
{
    return static_cast<qint64>(clamped(seconds) * 1e3);
}
inline qint64 micros(double seconds)
{
    return static_cast<qint64>(std::llround(clamped(seconds) * 1e6));
}

} // namespace Seconds
