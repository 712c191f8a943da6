#pragma once

#include "Platform/CancelToken.h"
#include "Transcription/SpeechEngine.h"

#include <QString>
#include <functional>
#include <memory>

struct EngineConfig
{
    QString modelId;
    QString modelsFolder; // download base
    QString modelFolder;
    bool verbose = false;
    bool loadAtCreation = true;
    bool downloadAtCreation = false;
};

// A family of on-device recognisers: fetches their models from the model hub and loads them. Both
// operations block their calling thread, which is never the main thread.
class SpeechEngineBackend
{
public:
    using Progress = std::function<void(double fraction)>;

    virtual ~SpeechEngineBackend() = default;

    // Returns the downloaded model folder below `modelsFolder`, or a null string with `error` set.
    virtual QString downloadModel(const QString &modelId, const QString &modelsFolder, const Progress &progress,
        const CancelToken &cancel, QString *error)
        = 0;
    virtual std::shared_ptr<SpeechEngine> createEngine(const EngineConfig &config, QString *error) = 0;
};
