#pragma once

#include "Playback/MediaCommandsService.h"

#include <QDBusAbstractAdaptor>
#include <QStringList>

// org.mpris.MediaPlayer2: who the player is, and the desktop entry that names and draws it. The desktop
// can raise the window but not quit Tuvo, and Tuvo opens nothing it is sent.
class MprisRootAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit CONSTANT FINAL)
    Q_PROPERTY(bool CanRaise READ canRaise CONSTANT FINAL)
    Q_PROPERTY(bool HasTrackList READ hasTrackList CONSTANT FINAL)
    Q_PROPERTY(QString Identity READ identity CONSTANT FINAL)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry CONSTANT FINAL)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes CONSTANT FINAL)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes CONSTANT FINAL)

public:
    explicit MprisRootAdaptor(MediaCommandsService *service) : QDBusAbstractAdaptor(service), m_service(service) { }

    bool canQuit() const { return false; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Tuvo"); }
    // The desktop entry's file name without ".desktop".
    QString desktopEntry() const { return QStringLiteral(TUVO_APP_ID); }
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise() { m_service->raise(); }
    void Quit() { }

private:
    MediaCommandsService *m_service;
};
