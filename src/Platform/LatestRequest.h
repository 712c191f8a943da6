#pragma once

#include <QObject>
#include <memory>

// For an object that shows only the answer to its newest request (a search typed letter by letter, a
// chart whose region changes while it loads). Each request runs under a context object of its own, and
// the services never answer once their context is gone: starting a request destroys the context of the
// one before, which aborts it and drops whatever it would have answered.
class LatestRequest
{
public:
    // The context for a new request; the previous request is aborted.
    QObject *start()
    {
        m_context = std::make_unique<QObject>();
        return m_context.get();
    }
    // Called from the request's own answer: its context goes once that answer has returned.
    void end()
    {
        if (m_context)
            m_context.release()->deleteLater();
    }
    // Aborts the running request, if any.
    void abort() { m_context.reset(); }
    bool running() const { return bool(m_context); }

private:
    std::unique_ptr<QObject> m_context;
};
