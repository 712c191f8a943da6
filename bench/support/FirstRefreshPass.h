#pragma once

#include "Stores/AppStore.h"
#include "Stores/ToastCenter.h"

#include <QTimer>
#include <functional>

// The program's first feed refresh pass runs a few seconds after start, and the large library's feeds are
// unreachable, so each show toasts its failure. A figure of a window at rest waits for both: calls `then`
// once the pass has finished and its toasts have faded out.
inline void afterFirstRefreshPass(QObject *context, std::function<void()> then)
{
    constexpr qint64 kToastsGoneMs = ToastCenter::lifetimeMs + 500;
    QObject::connect(
        AppStore::create(nullptr, nullptr), &AppStore::refreshPassFinished, context,
        [then] { QTimer::singleShot(kToastsGoneMs, then); }, Qt::SingleShotConnection);
}
