#pragma once

#include "protocol/AssetEnums.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quantelo {

// The currency-conversion markups of one instrument type in a cross-rate plan.
struct MarkupEntry {
    // Percent by pair: two asset names joined by "/".
    std::map<std::string, double> markupDictionary;
    std::int64_t instrumentTypeID = -1;
    MarkupFormulaType markupFormulaType = MarkupFormulaType::none;

    // The markup of converting between the two assets as a fraction: the
    // percent stored under "first/second", else under "second/first", divided
    // by 100; 0 for a missing or equal name and for an unknown pair.
    double markupForPair(const std::optional<std::string>& first,
                         const std::optional<std::string>& second) const;
};

} // namespace quantelo
