#pragma once

#include <thread>

// Before its first window the program must know whether OpenGL may run on the render thread, and to
// find out Qt loads the GL driver (a tenth of a second with a software renderer, which brings LLVM in)
// and makes a test context. The window would ask on the main thread as it is created, after the library,
// the stores and the views have loaded. A thread of its own asks meanwhile; the answer is kept for the
// process, so the window finds it ready.
class GLDriverWarmup
{
public:
    // Nothing happens unless the window will draw with OpenGL on X11.
    GLDriverWarmup();
    // Waits for the answer. Call it before the first window is created: Qt's display connection sets
    // up its GL support once, and only one thread may do that.
    ~GLDriverWarmup();
    GLDriverWarmup(const GLDriverWarmup &) = delete;
    GLDriverWarmup &operator=(const GLDriverWarmup &) = delete;

private:
    std::thread m_thread;
};
