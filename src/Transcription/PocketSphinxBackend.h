#pragma once

#include "Transcription/SpeechEngineBackend.h"

#include <QUrl>

// Models for the pocketsphinx recogniser. A model folder holds the recogniser's three parts under the
// entry names every on-device model uses: "MelSpectrogram.mlmodelc" the front-end feature parameters,
// "AudioEncoder.mlmodelc" the acoustic model, "TextDecoder.mlmodelc" the language model and the
// pronunciation dictionary.
//
// The hub is either a local folder holding a pocketsphinx model package (an acoustic model folder, a
// ".lm.bin" language model and a ".dict" dictionary; Debian's en-us package by default), or an http(s)
// address serving "<model id>/manifest.json": {"files": [{"path", "size", "sha256"}]}, each file at
// "<model id>/<path>" and checked against its size and SHA-256.
class PocketSphinxBackend final : public SpeechEngineBackend
{
public:
    QString downloadModel(const QString &modelId, const QString &modelsFolder, const Progress &progress,
        const CancelToken &cancel, QString *error) override;
    std::shared_ptr<SpeechEngine> createEngine(const EngineConfig &config, QString *error) override;

private:
    bool copyPackage(const QString &hubFolder, const QString &staging, const Progress &progress,
        const CancelToken &cancel, QString *error);
    bool fetchManifest(
        const QUrl &base, const QString &staging, const Progress &progress, const CancelToken &cancel, QString *error);
};
