#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A cancellation flag shared between the one who starts work and the threads doing it. A handler added
// after cancel() runs at once, so a cancel that arrives before the work exists is never lost.
class CancelToken
{
public:
    void cancel()
    {
        std::vector<std::function<void()>> handlers;
        {
            std::lock_guard lock(m_mutex);
            if (m_cancelled)
                return;
            m_cancelled = true;
            handlers.swap(m_handlers);
        }
        for (auto &handler : handlers)
            handler();
    }

    bool isCancelled() const
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled;
    }

    void onCancel(std::function<void()> handler) const
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_cancelled) {
                m_handlers.push_back(std::move(handler));
                return;
            }
        }
        handler();
    }

    static std::shared_ptr<CancelToken> make() { return std::make_shared<CancelToken>(); }

private:
    mutable std::mutex m_mutex;
    bool m_cancelled = false;
    mutable std::vector<std::function<void()>> m_handlers;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;
