#pragma once

#include "trading/SpreadLevel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// A spread plan: its levels by instrument, by instrument type (group) and the
// default. The spread plan store picks an instrument's level from it.
struct SpreadPlan {
    std::optional<std::int64_t> planID;
    std::optional<std::string> descriptions;
    std::optional<std::int64_t> counterAccountID;
    std::shared_ptr<const SpreadLevel> defaultSpreadLevel;
    std::map<std::int32_t, std::shared_ptr<const SpreadLevel>> spreadLevelByInstrumentIdDictionary;
    std::map<std::int64_t, std::shared_ptr<const SpreadLevel>> spreadLevelByInstrumentTypeIdDictionary;
};

} // namespace quantelo
