#pragma once

#include "Transcription/SpeechEngineBackend.h"

#include <QUrl>

// Whisper models for whisper.cpp, from the model hub's repository of converted models. A model folder,
// "whisper.cpp/<model id>" below the models folder, is complete when it holds the model's file, which
// takes its name only once its bytes match the SHA-256 the hub announces for it. A download goes to
// "<file>.<SHA-256>.part" beside it first and resumes from there after a cut connection or a cancel.
class WhisperBackend final : public SpeechEngineBackend
{
public:
    QString downloadModel(const QString &modelId, const QString &modelsFolder, const Progress &progress,
        const CancelToken &cancel, QString *error) override;
    std::shared_ptr<SpeechEngine> createEngine(const EngineConfig &config, QString *error) override;

    // The hub's address of a model file.
    static QUrl fileAddress(const QUrl &hub, const QString &file);
    // The model's file in a model folder (it may not exist); null for an id that names no model.
    static QString modelFile(const QString &folder, const QString &modelId);
    // The folder below the models folder that a download fills.
    static QString folderFor(const QString &modelsFolder, const QString &modelId);

    static constexpr int kAttempts = 4; // a cut connection is resumed this many times over
};
