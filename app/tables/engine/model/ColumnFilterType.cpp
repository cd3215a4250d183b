/*
 * Turns a saved number into a filter kind, refusing what lies outside the enumeration before the
 * cast.
 */
#include "tables/engine/model/ColumnFilterType.h"

namespace quantelo {

std::optional<ColumnFilterType> columnFilterTypeFromRaw(std::int64_t raw) {
    // The bound is the last enumerator, so a kind added after time is refused until this names it.
    if (raw < 0 || raw > static_cast<std::int64_t>(ColumnFilterType::time)) {
        return std::nullopt;
    }
    return static_cast<ColumnFilterType>(raw);
}

} // namespace quantelo
