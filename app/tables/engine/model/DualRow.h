#pragma once

#include "theme/KXColor.h"

#include <optional>
#include <string>

namespace quantelo {

// The object of a name/value row: the colours of its two texts and a second
// value shown at the right of the value cell, in the given share of its width.
// The table-panel base completes it with its kinds of rows.
struct DualRow {
    std::optional<KXColor> nameTextColor;
    std::optional<KXColor> valueTextColor;
    std::optional<std::string> alternativeValue;
    // The alternative value's share of the value column, in per cent.
    int alternativeWidthPercent = 0;
};

} // namespace quantelo
