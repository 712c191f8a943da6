#pragma once

#include "AI/AIClientConfig.h"
#include "AI/AIResult.h"

#include <QFuture>
#include <QString>

// One system text and one user text out, one reply text back. The AI operations run over this so tests
// can answer them without HTTP; the program uses `http()`, which is `AIService::call`.
class AIExchange
{
public:
    virtual ~AIExchange() = default;

    // May be called from any thread; the future may finish on another one.
    virtual QFuture<AIResult<QString>> call(
        const AIClientConfig &config, const QString &system, const QString &user, int maxTokens, bool jsonMode)
        = 0;

    static AIExchange &http();
};
