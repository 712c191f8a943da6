#pragma once

// What the on-device service reports while it prepares and decodes.
struct LocalWhisperStage
{
    // Waiting: queued behind another run, which holds the one engine.
    enum Kind { DownloadingModel, Transcribing, Checking, LoadingModel, Waiting };

    Kind kind = Checking;
    double progress = 0; // DownloadingModel and Transcribing: fraction done

    bool operator==(const LocalWhisperStage &) const = default;
};
