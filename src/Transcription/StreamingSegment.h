#pragma once

#include <QString>

// A segment handed to the caller while the on-device engine still decodes.
struct StreamingSegment
{
    int seek = 0; // window start in samples at 16 kHz
    double start = 0; // seconds from the window start
    double t = 0; // seek / 16000 + start
    QString text; // trimmed, never empty

    bool operator==(const StreamingSegment &) const = default;
};
