#pragma once

#include "Screens/Episode/JobRing.h"
#include "Stores/DownloadStore.h"
#include "Stores/TranscribeStore.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// One episode's download and transcription jobs for a view: `download` and `transcription` follow the
// stores, so a row or a banner binds to them and needs no handlers of its own.
class EpisodeJobs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadStore *downloads READ downloads WRITE setDownloads NOTIFY downloadsChanged FINAL)
    Q_PROPERTY(TranscribeStore *transcribes READ transcribes WRITE setTranscribes NOTIFY transcribesChanged FINAL)
    Q_PROPERTY(QString episodeId READ episodeId WRITE setEpisodeId NOTIFY episodeIdChanged FINAL)
    // The episode's jobs, or null.
    Q_PROPERTY(DownloadJob *download READ download NOTIFY downloadChanged FINAL)
    Q_PROPERTY(TranscribeJob *transcription READ transcription NOTIFY transcriptionChanged FINAL)
    // The JobRing of the two; `hasRing` is false, and the ring empty, when neither shows one. Typed, not
    // a null-or-ring variant, so a row's bindings to it compile ahead of time.
    Q_PROPERTY(bool hasRing READ hasRing NOTIFY ringChanged FINAL)
    Q_PROPERTY(JobRing ring READ ring NOTIFY ringChanged FINAL)

public:
    explicit EpisodeJobs(QObject *parent = nullptr);

    DownloadStore *downloads() const { return m_downloads; }
    void setDownloads(DownloadStore *downloads);
    TranscribeStore *transcribes() const { return m_transcribes; }
    void setTranscribes(TranscribeStore *transcribes);
    QString episodeId() const { return m_episodeId; }
    void setEpisodeId(const QString &episodeId);

    DownloadJob *download() const { return m_download; }
    TranscribeJob *transcription() const { return m_transcription; }
    bool hasRing() const { return m_ring.has_value(); }
    JobRing ring() const { return m_ring.value_or(JobRing {}); }

Q_SIGNALS:
    void downloadsChanged();
    void transcribesChanged();
    void episodeIdChanged();
    void downloadChanged();
    void transcriptionChanged();
    void ringChanged();

private:
    // Takes the stores' current jobs of the episode and follows their changes.
    void follow();
    void updateRing();

    QPointer<DownloadStore> m_downloads;
    QPointer<TranscribeStore> m_transcribes;
    QString m_episodeId;
    QPointer<DownloadJob> m_download;
    QPointer<TranscribeJob> m_transcription;
    std::optional<JobRing> m_ring;
};
