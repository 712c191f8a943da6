#pragma once

#include <QList>
#include <QStringView>
#include <optional>

// A dotted version as its list of whole numbers. Read leniently from manifest texts: blanks around it,
// "v" letters and a "-" suffix are ignored, and pieces that are not numbers are left out.
struct SemVer
{
    QList<qint64> parts;

    // None when no piece reads as a number.
    static std::optional<SemVer> parse(QStringView text);

    // Position by position, a missing part counting as 0, so 1.2 and 1.2.0 hold the same place.
    friend bool operator<(const SemVer &a, const SemVer &b);
    // Equal only with the same parts: 1.3 is not 1.3.0.
    friend bool operator==(const SemVer &, const SemVer &) = default;
};
