#include "Stores/TranscribeJob.h"

#include "Stores/StreamingLinesModel.h"
#include "Text/TransferText.h"

#include <QCoreApplication>

namespace {

// Every text a stage is known by, in the order of the stages.
struct StageTexts
{
    const char *label; // the stage's name on the screens
    const char *task; // the task list's, around the job's percentage; null for a stage that is not measured
    const char *headline; // the banner's, before the model when `namesModel`
    const char *explanation; // the banner's line on what the stage does
    bool namesModel;
};

constexpr StageTexts kStages[] = {
    { QT_TR_NOOP("Fetching audio…"), QT_TR_NOOP("Fetching audio · %1"), "FETCHING AUDIO",
        QT_TR_NOOP("Getting the audio file ready"), false },
    { QT_TR_NOOP("Loading model…"), nullptr, "LOADING MODEL",
        QT_TR_NOOP("Warming up the model — first run takes a moment"), true },
    { QT_TR_NOOP("Downloading model…"), QT_TR_NOOP("Downloading model · %1"), "DOWNLOADING MODEL",
        QT_TR_NOOP("Downloading the model from the network"), true },
    { QT_TR_NOOP("Transcribing…"), QT_TR_NOOP("Transcribing · %1"), "TRANSCRIBING",
        QT_TR_NOOP("Decoding speech, line by line"), true },
    { QT_TR_NOOP("Finalizing…"), nullptr, "FINALIZING", QT_TR_NOOP("Saving transcript"), false },
};

const StageTexts &textsOf(TranscribeJob::Stage stage)
{
    return kStages[int(stage)];
}

} // namespace

TranscribeJob::TranscribeJob(const QString &episodeId, const QString &modelLabel, QObject *parent)
    : TaskSource(parent), m_episodeId(episodeId), m_modelLabel(modelLabel), m_lines(new StreamingLinesModel(this))
{
}

TranscribeJob::~TranscribeJob() = default;

const QList<TimedLine> &TranscribeJob::streamingLines() const
{
    return m_lines->allLines();
}

double TranscribeJob::progress() const
{
    switch (m_stage) {
    case Stage::FetchingAudio:
        return 0.3 * m_stageProgress;
    case Stage::LoadingModel:
        return 0.3 + 0.05 * m_stageProgress;
    case Stage::DownloadingModel:
        return 0.3 + 0.2 * m_stageProgress;
    case Stage::Transcribing:
        return 0.5 + 0.5 * m_stageProgress;
    case Stage::Finalizing:
        break;
    }
    return 1.0;
}

QString TranscribeJob::label() const
{
    return QString::fromUtf8(textsOf(m_stage).label);
}

QString TranscribeJob::headline() const
{
    const StageTexts &texts = textsOf(m_stage);
    return QString::fromUtf8(texts.headline) + (texts.namesModel ? QStringLiteral(" · ") + m_modelLabel : QString());
}

QString TranscribeJob::explanation() const
{
    return QString::fromUtf8(textsOf(m_stage).explanation);
}

QString TranscribeJob::taskSubtitle() const
{
    if (!m_begun)
        return tr("Preparing…");
    if (m_waiting)
        return tr("Waiting for another transcription…");
    // The whole job's figure, as the bar and the ring beside this text show it, not the stage's own.
    if (m_measured)
        return tr(textsOf(m_stage).task).arg(QString::number(TransferText::percent(progress())) + QLatin1Char('%'));
    // Preparing the model starts with a look at the disk, before anything loads.
    if (m_stage == Stage::LoadingModel && m_stageProgress < 1)
        return tr("Checking model…");
    return tr(textsOf(m_stage).label);
}

template<class Change> void TranscribeJob::change(Change &&apply)
{
    const QString subtitle = taskSubtitle();
    const double before = progress();
    apply();
    Q_EMIT changed();
    if (taskSubtitle() != subtitle || progress() != before)
        Q_EMIT taskChanged();
}

void TranscribeJob::begin()
{
    if (!m_begun)
        change([this] { m_begun = true; });
}

void TranscribeJob::setStage(Stage stage, double stageProgress, bool measured)
{
    if (stage == m_stage && stageProgress == m_stageProgress && measured == m_measured && !m_waiting)
        return;
    change([&] {
        m_stage = stage;
        m_stageProgress = stageProgress;
        m_measured = measured;
        m_waiting = false;
    });
}

void TranscribeJob::setWaiting()
{
    if (!m_waiting)
        change([this] { m_waiting = true; });
}

void TranscribeJob::appendLines(const QList<TimedLine> &lines)
{
    m_lines->append(lines);
}

void TranscribeJob::clearLines()
{
    m_lines->clear();
}

void TranscribeJob::fail(const QString &message)
{
    change([&] { m_error = message.isNull() ? QLatin1String("") : message; });
}
