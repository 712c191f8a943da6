#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <functional>

// Runs `done(result)` from `context`'s event loop, so that callers never see a synchronous answer, and
// not at all once `context` is gone.
template<typename Result> void answerLater(QObject *context, std::function<void(const Result &)> done, Result result)
{
    const QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context,
        [guard, done = std::move(done), result = std::move(result)] {
            if (guard)
                done(result);
        },
        Qt::QueuedConnection);
}
