#pragma once

#include "Screens/Episode/JobRing.h"
#include "Stores/DownloadStore.h"
#include "Stores/TranscribeStore.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// One episode's download and transcription jobs for a view: `download` and `transcription` follow the
// stores' job tables, so a row or a banner binds to them and needs no handlers of its own.
class EpisodeJobs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadStore *downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged)
    Q_PROPERTY(TranscribeStore *transcribes READ transcribes WRITE setTranscribes NOTIFY transcribesChanged)
    Q_PROPERTY(QString episodeId READ episodeId WRITE setEpisodeId NOTIFY episodeIdChanged)
    // The episode's DownloadJob, or null.
    Q_PROPERTY(QVariant download READ download NOTIFY downloadChanged)
    // The episode's TranscribeJob, or null.
    Q_PROPERTY(QVariant transcription READ transcription NOTIFY transcriptionChanged)
    // The JobRing of the two, or null when neither shows one.
    Q_PROPERTY(QVariant ring READ ring NOTIFY ringChanged)

public:
    explicit EpisodeJobs(QObject *parent = nullptr);

    DownloadStore *downloads() const { return m_downloads; }
    void setDownloads(DownloadStore *downloads);
    TranscribeStore *transcribes() const { return m_transcribes; }
    void setTranscribes(TranscribeStore *transcribes);
    QString episodeId() const { return m_episodeId; }
    void setEpisodeId(const QString &episodeId);

    QVariant download() const;
    QVariant transcription() const;
    QVariant ring() const;

Q_SIGNALS:
    void downloadsChanged();
    void transcribesChanged();
    void episodeIdChanged();
    void downloadChanged();
    void transcriptionChanged();
    void ringChanged();

private:
    void updateRing();

    QPointer<DownloadStore> m_downloads;
    QPointer<TranscribeStore> m_transcribes;
    QString m_episodeId;
    std::optional<JobRing> m_ring;
};
