/*
 * Runs dbus-daemon as a child process, puts the address it prints into this process's environment,
 * and stops it again on destruction. playerctl() starts its program with that same environment, so
 * both ends meet on one bus.
 */
#include "PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

PrivateSessionBus::PrivateSessionBus()
{
    // With --nofork the daemon stays the direct child of this QProcess, so terminate() in the
    // destructor reaches it.
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000)) {
        const QByteArray address = m_daemon.readLine().trimmed();
        if (!address.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
}

PrivateSessionBus::~PrivateSessionBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

QString PrivateSessionBus::playerctl(const QString &player, const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("playerctl"), QStringList { QStringLiteral("--player=") + player } + args);
    // The event loop keeps turning so this process can answer playerctl's calls.
    QDeadlineTimer deadline(10000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(5);
    QCoreApplication::processEvents();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
