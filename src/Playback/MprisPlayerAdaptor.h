#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

class MediaCommandsService;

// org.mpris.MediaPlayer2.Player over MediaCommandsService. Times on the bus are microseconds.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus FINAL)
    Q_PROPERTY(double Rate READ rate FINAL)
    Q_PROPERTY(QVariantMap Metadata READ metadata FINAL)
    Q_PROPERTY(double Volume READ volume FINAL)
    Q_PROPERTY(qlonglong Position READ position FINAL)
    Q_PROPERTY(double MinimumRate READ minimumRate CONSTANT FINAL)
    Q_PROPERTY(double MaximumRate READ maximumRate CONSTANT FINAL)
    Q_PROPERTY(bool CanGoNext READ canControl CONSTANT FINAL)
    Q_PROPERTY(bool CanGoPrevious READ canControl CONSTANT FINAL)
    Q_PROPERTY(bool CanPlay READ canControl CONSTANT FINAL)
    Q_PROPERTY(bool CanPause READ canControl CONSTANT FINAL)
    Q_PROPERTY(bool CanSeek READ canControl CONSTANT FINAL)
    Q_PROPERTY(bool CanControl READ canControl CONSTANT FINAL)

public:
    explicit MprisPlayerAdaptor(MediaCommandsService *service);

    QString playbackStatus() const;
    double rate() const;
    QVariantMap metadata() const;
    double volume() const { return 1.0; }
    qlonglong position() const;
    double minimumRate() const { return 0.75; }
    double maximumRate() const { return 3.0; }
    bool canControl() const { return true; }

public slots:
    void Play();
    void Pause();
    void PlayPause();
    // There is no stopped state to go to: the episode stays loaded, paused.
    void Stop();
    // Next and previous skip within the episode, as the media keys of a spoken-word player do.
    void Next();
    void Previous();
    // Only the direction of the offset counts: forward 30 s or back 15 s.
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath &trackId, qlonglong position);
    // Addresses from the bus are never opened.
    void OpenUri(const QString &) { }

signals:
    void Seeked(qlonglong position);

private:
    MediaCommandsService *m_service;
};
