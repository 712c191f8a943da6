#pragma once

#include <QString>

// One timed transcript line as either engine returns it.
struct WhisperLine
{
    double t = 0; // whole seconds
    QString text;
    QString speaker; // null when the engine gives none

    bool operator==(const WhisperLine &) const = default;
};
