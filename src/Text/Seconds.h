#pragma once

#include <QtGlobal>
#include <cmath>

// Times that come from providers (transcription segments, AI takeaways and citations) can be negative,
// absurdly large or not numbers at all. Every text builder passes them through here before converting to
// whole numbers, so a bad value prints as a sane time instead of overflowing.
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

} // namespace Seconds
