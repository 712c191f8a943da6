#pragma once

#include <QString>

// Text as a search compares it: accents removed and case folded by Unicode rules, so "Café" and "CAFE"
// meet, and so do "Straße" and "strasse".
namespace TextFold {
QString fold(const QString &text);
}
