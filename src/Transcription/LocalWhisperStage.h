#pragma once

// What the on-device service reports while it prepares and decodes.
struct LocalWhisperStage
{
    enum Kind { DownloadingModel, Transcribing, Checking, LoadingModel };

    Kind kind = Checking;
    double progress = 0; // DownloadingModel and Transcribing: fraction done

    bool operator==(const LocalWhisperStage &) const = default;
};
