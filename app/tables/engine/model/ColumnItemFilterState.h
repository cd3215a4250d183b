#pragma once

#include <cstdint>

namespace quantelo {

// Whether a column's own filter restricts its rows (its header shows it).
// The raw values are the saved ones.
enum class ColumnItemFilterState : std::uint8_t { none = 0, active = 1 };

// The state of a saved raw value: 1 is active, anything else reads as none.
ColumnItemFilterState columnItemFilterStateFromRaw(std::int64_t raw);

} // namespace quantelo
