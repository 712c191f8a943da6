#pragma once

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>

// What a start-up probe prints, for bench_startup to read: "frame <ns>" (the monotonic clock) and "cpu
// <ns>" (the processor time of all its threads so far) at the window's first frame, "rss <KiB>" a
// second later, and, when `settled` is given, "idle <n>": the frames
// drawn in the 10 s after `settled` calls back. The probes are programs of their own, so each loads only
// the libraries its window needs.
namespace StartupProbe {

inline qint64 monotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline qint64 processCpuNs()
{
    timespec used;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

inline int run(QGuiApplication &app, QQuickWindow *window, std::function<void(std::function<void()>)> settled = {})
{
    if (!window)
        return 1;
    constexpr int kIdleWindowMs = 10000;
    std::atomic<int> frames = 0;
    std::atomic<bool> first = true;
    // Stamped on the thread that swaps the frame: with the threaded render loop the main thread can be
    // blocked syncing the next frame when the signal would reach it, which would count that frame too.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            ++frames;
            if (!first.exchange(false))
                return;
            const qint64 swapped = monotonicNs();
            const qint64 cpu = processCpuNs();
            QMetaObject::invokeMethod(&app, [&, swapped, cpu] {
                printf("frame %lld\ncpu %lld\n", swapped, cpu);
                fflush(stdout);
                QTimer::singleShot(1000, &app, [&] {
                    printf("rss %ld\n", residentKiB());
                    fflush(stdout);
                    if (!settled) {
                        app.quit();
                        return;
                    }
                    settled([&] {
                        frames = 0;
                        QTimer::singleShot(kIdleWindowMs, &app, [&] {
                            printf("idle %d\n", frames.load());
                            fflush(stdout);
                            app.quit();
                        });
                    });
                });
            });
        },
        Qt::DirectConnection);
    return app.exec();
}

} // namespace StartupProbe
