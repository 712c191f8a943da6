#include "Screens/Episode/JobRing.h"

#include <algorithm>

namespace {

QString stageLabel(TranscribeJob::Stage stage)
{
    switch (stage) {
    case TranscribeJob::Stage::FetchingAudio:
        return QStringLiteral("Fetching audio…");
    case TranscribeJob::Stage::LoadingModel:
        return QStringLiteral("Loading model…");
    case TranscribeJob::Stage::DownloadingModel:
        return QStringLiteral("Downloading model…");
    case TranscribeJob::Stage::Transcribing:
        return QStringLiteral("Transcribing…");
    case TranscribeJob::Stage::Finalizing:
        break;
    }
    return QStringLiteral("Finalizing…");
}

} // namespace

std::optional<JobRing> JobRing::of(const DownloadJob *download, const TranscribeJob *transcription)
{
    if (transcription)
        return JobRing { transcription->overallProgress(), stageLabel(transcription->stage) };
    if (download && download->running()) {
        const double fraction = download->total < 1 ? 0 : double(download->loaded) / double(download->total);
        return JobRing { std::clamp(fraction, 0.0, 1.0), QStringLiteral("Downloading") };
    }
    return std::nullopt;
}
