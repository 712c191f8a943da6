#pragma once

#include "Platform/CancelToken.h"
#include "Transcription/DecodingOptions.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// One segment as a recogniser reports it: its window start in samples at 16 kHz, its start in seconds
// from that window, and its text.
struct EngineSegment
{
    int seek = 0;
    double start = 0;
    double end = 0;
    QString text;
};

struct EngineResult
{
    QString text;
    QString language;
    QList<EngineSegment> segments;
};

struct EngineFailure
{
    bool cancelled = false;
    QString description;
};

// A loaded on-device recogniser. Its callbacks may be called on several of its own threads at once.
class SpeechEngine
{
public:
    enum class State { ConvertingAudio, Transcribing, Finished };
    using SegmentCallback = std::function<void(const QList<EngineSegment> &window)>;
    using StateCallback = std::function<void(State)>;

    virtual ~SpeechEngine() = default;

    virtual void setSegmentCallback(SegmentCallback callback) = 0;
    virtual void setStateCallback(StateCallback callback) = 0;
    // Blocks its calling thread until the file is decoded, failed or cancelled.
    virtual std::optional<QList<EngineResult>> transcribe(
        const QString &audioPath, const DecodingOptions &options, const CancelToken &cancel, EngineFailure *failure)
        = 0;
};
