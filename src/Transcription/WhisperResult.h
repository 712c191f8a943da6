#pragma once

#include "Models/TimedLine.h"

#include <QList>

// What either engine gives for one file: its lines in order, each line's position as its id.
struct WhisperResult
{
    QList<TimedLine> lines;
    QString language; // null when the engine reports none
    QString text;
};
