#pragma once

#include <QString>

// Stable ids for shows and episodes, formed from feed addresses and guids.
namespace IDFactory {

// 64-bit djb2 over the text's Unicode scalars (start 5381, h * 33 + scalar, wrapping), in lower-case
// base 36. Stored ids depend on it, so it must never change.
QString djb2(QStringView text);

} // namespace IDFactory
