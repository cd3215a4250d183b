#pragma once

#include "trading/MarkupEntry.h"

#include <cstdint>
#include <map>
#include <string>

namespace quantelo {

// A cross-rate plan: the markups on currency conversion by instrument type.
struct CrossRatePlan {
    std::map<std::int64_t, MarkupEntry> markupDictionary;
    std::int64_t planID = -1;
    std::string accountName;
    std::string description;
    std::int64_t counterAccountID = -1;
    std::int64_t markupMeasure = -1;
};

} // namespace quantelo
