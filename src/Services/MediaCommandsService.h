#pragma once
// TEMPORARY stand-in until the real service lands.
#include <QObject>
#include <QString>
class AudioPlayerStore;
class MediaCommandsService : public QObject
{
    Q_OBJECT
public:
    explicit MediaCommandsService(QObject *parent = nullptr) : QObject(parent) {}
    void hookUp(AudioPlayerStore *) {}
    QString currentTitle() const { return m_title; }
    QString currentArtist() const { return m_artist; }
    void setCurrentTitle(const QString &t) { m_title = t; }
    void setCurrentArtist(const QString &a) { m_artist = a; }
    void publishNowPlaying(double duration, double elapsed, double rate, bool playing)
    {
        lastDuration = duration; lastElapsed = elapsed; lastRate = rate; lastPlaying = playing; published = true;
    }
    void clearNowPlaying() { published = false; }
    double lastDuration = 0, lastElapsed = 0, lastRate = 0; bool lastPlaying = false; bool published = false;
private:
    QString m_title, m_artist;
};
