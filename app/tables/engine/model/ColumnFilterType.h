#pragma once

#include <cstdint>
#include <optional>

namespace quantelo {

// The kind of filter a column offers from its header; the raw values are the
// saved ones.
enum class ColumnFilterType : std::uint8_t { none = 0, quick = 1, simple = 2, value = 3, date = 4, time = 5 };

// The kind of a saved raw value; none for a value outside 0 to 5.
std::optional<ColumnFilterType> columnFilterTypeFromRaw(std::int64_t raw);

} // namespace quantelo
