#pragma once

#include "Transcription/WhisperLine.h"

#include <QList>

struct WhisperResult
{
    QList<WhisperLine> lines;
    QString language; // null when the engine reports none
    QString text;
};
