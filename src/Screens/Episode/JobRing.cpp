/*
 * Picks one ring for two jobs: the transcription is tested first, so a running download stays
 * hidden behind it.
 */
#include "Screens/Episode/JobRing.h"

std::optional<JobRing> JobRing::of(const DownloadJob *download, const TranscribeJob *transcription)
{
    if (transcription)
        return JobRing { transcription->progress(), transcription->label() };
    if (download && download->running())
        return JobRing { download->progress(), download->label() };
    return std::nullopt;
}
