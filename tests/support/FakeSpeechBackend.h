#pragma once

#include "Transcription/SpeechEngineBackend.h"
#include "Transcription/WhisperBackend.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>

// A scripted recogniser: "decodes" a file into the windows it was given, reporting each window through
// the segment callback, and can be told to fail, to leave a model without its file, or to hold until
// cancelled.
class FakeSpeechEngine final : public SpeechEngine
{
public:
    QList<QList<EngineSegment>> windows;
    QList<EngineResult> results;
    QString failure;
    std::atomic_bool holdUntilCancelled = false;
    // At 0 or more, a gate: window i is decoded once `released` is above i, and the results once it is
    // above the number of windows.
    std::atomic_int released = -1;
    std::atomic_int runs = 0;
    std::atomic_int ended = 0;
    QString lastLanguage;

    void setSegmentCallback(SegmentCallback callback) override { m_onSegment = std::move(callback); }
    void setStateCallback(StateCallback callback) override { m_onState = std::move(callback); }

    std::optional<QList<EngineResult>> transcribe(const QString &audioPath, const DecodingOptions &options,
        const CancelToken &cancel, EngineFailure *fail) override
    {
        ++runs;
        const std::shared_ptr<void> countEnd(nullptr, [this](void *) { ++ended; });
        lastLanguage = options.language;
        if (m_onState)
            m_onState(State::Transcribing);
        const QString tag = QFileInfo(audioPath).completeBaseName();
        const auto waitFor = [&](int step) {
            while (released >= 0 && released <= step && !cancel.isCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        for (int step = 0; step < windows.size(); ++step) {
            waitFor(step);
            QList<EngineSegment> window = windows[step];
            for (EngineSegment &segment : window)
                segment.text.replace(QLatin1String("$file"), tag);
            if (m_onSegment)
                m_onSegment(window);
        }
        waitFor(int(windows.size()));
        while (holdUntilCancelled && !cancel.isCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (cancel.isCancelled()) {
            fail->cancelled = true;
            return std::nullopt;
        }
        if (!failure.isNull()) {
            fail->description = failure;
            return std::nullopt;
        }
        return results;
    }

private:
    SegmentCallback m_onSegment;
    StateCallback m_onState;
};

class FakeSpeechBackend final : public SpeechEngineBackend
{
public:
    std::shared_ptr<FakeSpeechEngine> engine = std::make_shared<FakeSpeechEngine>();
    bool omitFile = false; // the download leaves the model's file out
    QString downloadFailure; // the download fails with this text
    std::atomic_bool holdDownloadUntilCancelled = false;
    int createFailures = 0; // this many engine creations fail first
    std::atomic_int downloads = 0;
    std::atomic_int creations = 0;

    // A folder named after the model, holding its file (empty) unless `withFile` is false.
    static void makeModelFolder(const QString &folder, bool withFile = true)
    {
        QDir().mkpath(folder);
        if (withFile)
            QFile(WhisperBackend::modelFile(folder, QFileInfo(folder).fileName())).open(QIODevice::WriteOnly);
    }

    QString downloadModel(const QString &modelId, const QString &modelsFolder, const Progress &progress,
        const CancelToken &cancel, QString *error) override
    {
        ++downloads;
        while (holdDownloadUntilCancelled && !cancel.isCancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (cancel.isCancelled() || !downloadFailure.isNull()) {
            *error = cancel.isCancelled() ? QStringLiteral("Cancelled") : downloadFailure;
            return {};
        }
        const QString folder = QDir(modelsFolder).filePath(QStringLiteral("hub/") + modelId);
        makeModelFolder(folder, !omitFile);
        progress(0.5);
        progress(1.0);
        return folder;
    }

    std::shared_ptr<SpeechEngine> createEngine(const EngineConfig &, QString *error) override
    {
        if (creations++ < createFailures) {
            *error = QStringLiteral("bad model");
            return nullptr;
        }
        return engine;
    }
};
