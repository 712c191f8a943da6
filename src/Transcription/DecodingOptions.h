#pragma once

#include <QList>
#include <QString>

// Decoding options of an on-device run. They are the options of a Whisper-style decoder; an engine that
// has no use for one accepts and ignores it.
struct DecodingOptions
{
    bool verbose = false;
    bool translate = false;
    QString language; // null: detect
    bool detectLanguage = true;
    double temperature = 0;
    double temperatureIncrementOnFallback = 0.2;
    int temperatureFallbackCount = 5;
    int sampleLength = 224;
    int topK = 5;
    bool usePrefillPrompt = true;
    bool usePrefillCache = true;
    bool skipSpecialTokens = true;
    bool withoutTimestamps = false;
    bool wordTimestamps = false;
    QList<double> clipTimestamps;
    double windowClipTime = 1.0;
    bool suppressBlank = false;
    double compressionRatioThreshold = 2.4;
    double logProbThreshold = -1.0;
    double firstTokenLogProbThreshold = -1.5;
    double noSpeechThreshold = 0.6;
    int concurrentWorkerCount = 1;
    bool chunkByVoiceActivity = true;
};
