/*
 * Keeps the now-playing details in memory: a current title and artist, and separately an optional
 * info record with its playback state. The record and the state are set and cleared together, and
 * playbackStatus turns the state into text.
 */
#pragma once
// TEMPORARY stand-in until the real service lands.
#include <QObject>
#include <QString>
#include <optional>
class AudioPlayerStore;
class MediaCommandsService final : public QObject
{
    Q_OBJECT
public:
    enum class PlaybackState { Playing, Paused, Stopped };
    struct NowPlayingInfo
    {
        QString title;
        QString artist;
        double duration = 0;
        // Equal only when both texts and the exact duration match.
        bool operator==(const NowPlayingInfo &) const = default;
    };
    explicit MediaCommandsService(QObject *parent = nullptr) : QObject(parent) {}
    void hookUp(AudioPlayerStore *) {}
    QString currentTitle() const { return m_currentTitle; }
    void setCurrentTitle(const QString &title) { m_currentTitle = title; }
    QString currentArtist() const { return m_currentArtist; }
    void setCurrentArtist(const QString &artist) { m_currentArtist = artist; }
    void setNowPlaying(const NowPlayingInfo &info, PlaybackState state) { m_info = info; m_state = state; }
    // Leaves the current title and artist as they are; those change only through their own
    // setters.
    void clearNowPlaying() { m_info.reset(); m_state = PlaybackState::Stopped; }
    QString playbackStatus() const { return m_state == PlaybackState::Playing ? QStringLiteral("Playing") : m_state == PlaybackState::Paused ? QStringLiteral("Paused") : QStringLiteral("Stopped"); }
    // Empty until setNowPlaying is called, and again after clearNowPlaying.
    std::optional<NowPlayingInfo> m_info;
    PlaybackState m_state = PlaybackState::Stopped;
private:
    QString m_currentTitle;
    QString m_currentArtist;
};
