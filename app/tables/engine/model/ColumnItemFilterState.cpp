/*
 * Reads a saved filter state. The comparison is made at 64 bits, before any narrowing, so 257
 * reads as none instead of wrapping to 1.
 */
#include "tables/engine/model/ColumnItemFilterState.h"

namespace quantelo {

ColumnItemFilterState columnItemFilterStateFromRaw(std::int64_t raw) {
    return raw == static_cast<std::int64_t>(ColumnItemFilterState::active) ? ColumnItemFilterState::active
                                                                           : ColumnItemFilterState::none;
}

} // namespace quantelo
