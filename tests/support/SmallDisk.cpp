#include "SmallDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

constexpr const char *kChildMarker = "TUVO_SMALL_DISK_CHILD";

bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ran = process.waitForFinished(120'000) && process.exitStatus() == QProcess::NormalExit;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return ran && process.exitCode() == 0;
}

} // namespace

SmallDisk::SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder)
{
    QDir().mkpath(folder);
    m_mounted = run(QStringLiteral("mount"),
        { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=%1").arg(bytes),
            QStringLiteral("tmpfs"), folder });
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        run(QStringLiteral("umount"), { m_folder });
}

SmallDisk::Rerun SmallDisk::rerunInNamespace()
{
    Rerun rerun;
    if (qEnvironmentVariableIsSet(kChildMarker)) {
        rerun.message = QStringLiteral("no small disk can be mounted even in a namespace of its own");
        return rerun;
    }
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        function += u':' + QString::fromUtf8(tag);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildMarker), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QStringLiteral("unshare"), { QStringLiteral("-Urm"), QCoreApplication::applicationFilePath(), function });
    const bool finished = child.waitForFinished(240'000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished || child.exitStatus() != QProcess::NormalExit) {
        rerun.message = QStringLiteral("the namespace child did not finish:\n") + output;
        return rerun;
    }
    // unshare itself fails (exit 1, before the test program starts) where namespaces are not allowed.
    if (child.exitCode() != 0 && !output.contains(QLatin1String("Start testing of"))) {
        rerun.skipped = true;
        rerun.message = QStringLiteral("a small disk needs root or a user namespace: ") + output.trimmed();
        return rerun;
    }
    rerun.passed = child.exitCode() == 0 && !output.contains(QLatin1String("SKIP"));
    rerun.message = output;
    return rerun;
}
