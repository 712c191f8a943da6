#pragma once

#include <QString>

// Traditional Chinese characters rewritten in their simplified forms; other text passes unchanged.
namespace ChineseScript {
QString toSimplified(const QString &text);
}
