#pragma once

#include "AI/AIError.h"

#include <optional>
#include <utility>

// The outcome of an AI request: a value, or the error that stopped it. Futures carry these instead of
// exceptions so a failure never unwinds through the event loop.
template<class T> class AIResult
{
public:
    AIResult() = default;
    AIResult(T value) : m_value(std::move(value)) { }
    AIResult(AIError error) : m_error(std::move(error)) { }

    bool ok() const { return !m_error.has_value(); }
    const T &value() const { return m_value; }
    const AIError &error() const { return *m_error; }

    // Carries this failure over to a result of another type.
    template<class U> AIResult<U> failure() const { return AIResult<U>(*m_error); }

private:
    T m_value {};
    std::optional<AIError> m_error;
};
