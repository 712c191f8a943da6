#pragma once

#include <functional>
#include <thread>

// Work the main thread will wait for later in start-up, begun on a thread of its own so that it is done
// (or nearly) by the time the main thread needs it. Its result is kept for the process by the library
// that does the work; the thread only gets it started early.
class Warmup
{
public:
    // Before its first window the program must know whether OpenGL may run on the render thread, and to
    // find out Qt loads the GL driver (a tenth of a second with a software renderer, which brings LLVM
    // in) and makes a test context. The window would ask on the main thread as it is created, after the
    // library, the stores and the views have loaded. Does nothing unless the window will draw with
    // OpenGL on X11. Wait for it before the first window is created: Qt's display connection sets up its
    // GL support once, and only one thread may do that.
    static Warmup glDriver();
    // The session bus's connection, which the media commands register on as the stores are made: Qt
    // loads the D-Bus library, starts its bus thread and says hello to the bus first, some 15-20 ms, and
    // far longer where the bus is started on demand. Needs the application object.
    static Warmup sessionBus();

    Warmup() = default;
    Warmup(Warmup &&other) noexcept = default;
    // Waits for the work this one held first.
    Warmup &operator=(Warmup &&other) noexcept;
    ~Warmup();

    // Returns once the work is done; at once if there is none.
    void wait();

private:
    explicit Warmup(std::function<void()> work);

    std::thread m_thread;
};
