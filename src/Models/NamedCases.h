#pragma once

#include <QList>
#include <QStringView>
#include <array>
#include <optional>

// Enumerations stored by name keep a constexpr table with one row per enumerator, in enumerator order,
// each row holding at least `value` and `name`.
namespace NamedCases {

template<class Row, std::size_t N> constexpr bool inEnumOrder(const std::array<Row, N> &rows)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].value) != i)
            return false;
    }
    return true;
}

// Case-sensitive; a name that is in no row gives none.
template<class Row, std::size_t N>
std::optional<decltype(Row::value)> fromName(const std::array<Row, N> &rows, QStringView name)
{
    for (const Row &row : rows) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}

template<class Row, std::size_t N> QList<decltype(Row::value)> values(const std::array<Row, N> &rows)
{
    QList<decltype(Row::value)> all;
    for (const Row &row : rows)
        all.append(row.value);
    return all;
}

} // namespace NamedCases
