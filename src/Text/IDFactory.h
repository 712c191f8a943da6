#pragma once

#include <QString>

// Stable ids for shows and episodes, derived from feed addresses and guids.
namespace IDFactory {

// 64-bit djb2 over the Unicode scalars of `text` (h = h * 33 + scalar from 5381, wrapping), written in
// lower-case base 36. Stored ids depend on it, so it must never change.
QString djb2(const QString &text);

} // namespace IDFactory
