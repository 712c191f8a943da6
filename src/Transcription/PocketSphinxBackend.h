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

    // The bytes a download from a hub folder copies; -1 when the folder holds no package.
    static qint64 folderPackageBytes(const QString &hubFolder);
    // The bytes a hub's manifest lists; -1 when it lists none or a size that cannot be one.
    static qint64 manifestBytes(const QByteArray &manifest);
    // The address of a file of a model's package on an http(s) hub.
    static QUrl hubAddress(const QUrl &hub, const QString &modelId, const QString &relative);

private:
    // What a download from a hub folder copies: (source file, path in the model folder); empty with
    // `error` set when the folder holds no complete package.
    static QList<QPair<QString, QString>> packageFiles(const QString &hubFolder, QString *error);
    bool copyPackage(const QString &hubFolder, const QString &staging, const Progress &progress,
        const CancelToken &cancel, QString *error);
    bool fetchManifest(
        const QUrl &base, const QString &staging, const Progress &progress, const CancelToken &cancel, QString *error);
};
