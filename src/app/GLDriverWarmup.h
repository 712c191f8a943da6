#pragma once

#include <memory>

// Loading the GL driver takes a tenth of a second with a software renderer (it brings LLVM in), and the
// window asks for it on the main thread as it is created, after the library and the stores have opened.
// A thread of its own asks for a GL configuration on a private display connection meanwhile, so the
// driver is in memory when the window wants it. The connection closes with this object, which must
// outlive the window's first frame: the driver stays in as long as one connection has loaded it.
class GLDriverWarmup
{
public:
    // Nothing happens unless the window will draw with OpenGL on X11.
    GLDriverWarmup();
    ~GLDriverWarmup();
    GLDriverWarmup(const GLDriverWarmup &) = delete;
    GLDriverWarmup &operator=(const GLDriverWarmup &) = delete;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
