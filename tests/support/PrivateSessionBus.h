#pragma once

#include <QProcess>
#include <QStringList>

// A D-Bus session daemon of the test program's own, so tests running side by side cannot take each
// other's bus names. Start it before anything connects to the session bus: it points
// DBUS_SESSION_BUS_ADDRESS at itself. Without dbus-daemon the address stays as it was.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Runs playerctl for the player of that name on the session bus and gives what it printed, trimmed.
    static QString playerctl(const QString &player, const QStringList &args);

private:
    QProcess m_daemon;
};
